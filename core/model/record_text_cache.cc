#include "core/model/record_text_cache.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/model/record_json.h"

namespace kovarra {
namespace {

// One kept value: the copy it was written from and its text. The serial is
// new each time a text is written, and 0 once the entry has been taken.
template <class T>
struct Entry {
  T value;
  std::string text;
  std::uint64_t serial = 0;
};

// What finds an element again after elements were added, removed or moved:
// its id, or for a membership its team and pool. None for an element kept
// verbatim or without an id.
template <class R>
std::optional<std::string> keyOf(const R& r) {
  if (r.verbatim || !r.id) return std::nullopt;
  return *r.id;
}
std::optional<std::string> keyOf(const PoolMembership& m) {
  if (m.verbatim || !m.teamId || !m.poolId) return std::nullopt;
  return *m.teamId + '\n' + *m.poolId;
}

// Runs of list elements end after an element chosen by its serial alone
// (about one in 64), so the runs before and after a change keep their
// bounds; no run is longer than kMaxRun.
constexpr std::size_t kMaxRun = 256;
bool endsRun(std::uint64_t serial) {
  std::uint64_t z = serial + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return ((z ^ (z >> 31)) & 63) == 0;
}

// A run of elements as written: whether a comma leads it, and the serials
// of its elements in order. The same run has the same bytes.
struct Run {
  bool comma = false;
  std::vector<std::uint64_t> serials;
  std::uint64_t id = 0;
};

// A run of a list being written, and where in the text it starts.
struct ListRun {
  Run run;
  std::size_t start = 0;
};

}  // namespace

class RecordTextCache::Kept final : public TournamentBulkWriter {
 public:
  // Starts a write of the text into `parts`.
  void begin(std::vector<TextPart>& parts) {
    parts_ = &parts;
    parts_->clear();
    glueFrom_ = 0;
    nextRuns_.clear();
  }
  // Ends the write of the whole text `text`.
  void end(std::string_view text) {
    glueTo(text.size());
    runs_.swap(nextRuns_);
    nextRuns_.clear();
    parts_ = nullptr;
  }

  // Drops every kept entry and run; serials and part ids go on from where
  // they were, so an id is never told twice for different bytes.
  void forget() {
    divisions_ = {};
    teams_ = {};
    pools_ = {};
    memberships_ = {};
    matches_ = {};
    playoffMatches_ = {};
    draws_.reset();
    generation_.reset();
    runs_ = {};
    nextRuns_ = {};
    scratch_ = JsonWriter();
  }

  void write(JsonWriter& w, const std::vector<Division>& v) override {
    writeList(w, v, divisions_);
  }
  void write(JsonWriter& w, const std::vector<Team>& v) override { writeList(w, v, teams_); }
  void write(JsonWriter& w, const std::vector<Pool>& v) override { writeList(w, v, pools_); }
  void write(JsonWriter& w, const std::vector<PoolMembership>& v) override {
    writeList(w, v, memberships_);
  }
  void write(JsonWriter& w, const std::vector<Match>& v) override { writeList(w, v, matches_); }
  void write(JsonWriter& w, const std::vector<PlayoffMatch>& v) override {
    writeList(w, v, playoffMatches_);
  }
  void write(JsonWriter& w, const StandingsDraws& v) override { writeSingle(w, v, draws_); }
  void write(JsonWriter& w, const GenerationBaseline& v) override {
    writeSingle(w, v, generation_);
  }

 private:
  template <class T>
  Entry<T> fresh(const T& value) {
    scratch_.clear();
    writeValue(scratch_, value);
    return Entry<T>{value, std::string(scratch_.view()), nextSerial_++};
  }

  // Writes a list, each element from its kept text when it equals the kept
  // copy found in place (or, failing that, by its key), and keeps the list's
  // entries in its new order. While the list stands as it was kept, with
  // some elements changed in place, the entries are kept where they are.
  template <class R>
  void writeList(JsonWriter& w, const std::vector<R>& items, std::vector<Entry<R>>& kept) {
    ListRun run;
    w.beginArray();
    std::size_t i = 0;
    for (; i < items.size() && i < kept.size(); ++i) {
      if (!(kept[i].value == items[i])) {
        const std::optional<std::string> key = keyOf(items[i]);
        if (key && keyOf(kept[i].value) != key) break;  // added, removed or moved
        kept[i] = fresh(items[i]);
      }
      append(w, run, kept[i], i);
    }
    if (i < items.size() || i < kept.size()) rearrange(w, run, items, kept, i);
    if (!run.run.serials.empty()) closeRun(std::move(run.run), run.start, w.view().size());
    w.endArray();
  }

  // Goes on with a list from its element `from`, where it stops standing as
  // it was kept: each element is looked for in place, then by its key.
  template <class R>
  void rearrange(JsonWriter& w, ListRun& run, const std::vector<R>& items,
                 std::vector<Entry<R>>& kept, std::size_t from) {
    std::vector<Entry<R>> next;
    next.reserve(items.size());
    for (std::size_t k = 0; k < from; ++k) next.push_back(std::move(kept[k]));
    std::unordered_multimap<std::string, std::size_t> byKey;
    bool indexed = false;
    std::size_t j = from;
    for (std::size_t i = from; i < items.size(); ++i) {
      const R& item = items[i];
      while (j < kept.size() && kept[j].serial == 0) ++j;
      std::optional<std::size_t> hit;
      bool replaces = false;  // a changed element in the place of kept[j]
      if (j < kept.size() && kept[j].value == item) {
        hit = j;
      } else if (std::optional<std::string> key = keyOf(item)) {
        if (j < kept.size() && keyOf(kept[j].value) == key) {
          replaces = true;
        } else {
          if (!indexed) {
            for (std::size_t k = from; k < kept.size(); ++k) {
              if (std::optional<std::string> kk = keyOf(kept[k].value)) byKey.emplace(*kk, k);
            }
            indexed = true;
          }
          const auto [first, last] = byKey.equal_range(*key);
          for (auto it = first; it != last; ++it) {
            if (kept[it->second].serial != 0 && kept[it->second].value == item) {
              hit = it->second;
              break;
            }
          }
        }
      } else {
        replaces = j < kept.size();
      }
      if (hit) {
        next.push_back(std::move(kept[*hit]));
        kept[*hit].serial = 0;
        j = *hit + 1;
      } else {
        next.push_back(fresh(item));
        if (replaces) {
          kept[j].serial = 0;
          ++j;
        }
      }
      append(w, run, next.back(), i);
    }
    kept = std::move(next);
  }

  // Writes the `index`th element of a list from its entry's text, and ends
  // the run it is in after it when the run is due to end.
  template <class R>
  void append(JsonWriter& w, ListRun& run, const Entry<R>& entry, std::size_t index) {
    const std::size_t start = w.view().size();
    w.raw(entry.text);
    if (run.run.serials.empty()) {
      run.run.comma = index > 0;
      run.start = start;
    }
    run.run.serials.push_back(entry.serial);
    if (endsRun(entry.serial) || run.run.serials.size() >= kMaxRun) {
      closeRun(std::move(run.run), run.start, w.view().size());
      run = ListRun{};
    }
  }

  template <class T>
  void writeSingle(JsonWriter& w, const T& value, std::optional<Entry<T>>& kept) {
    if (!kept || !(kept->value == value)) kept = fresh(value);
    const std::size_t start = w.view().size();
    w.raw(kept->text);
    closeRun(Run{false, {kept->serial}, 0}, start, w.view().size());
  }

  // Tells the run written in [start, end) as a part, with the id it had in
  // the last write when it is the same run.
  void closeRun(Run run, std::size_t start, std::size_t end) {
    const std::uint64_t first = run.serials.front();
    const auto before = runs_.find(first);
    if (before != runs_.end() && before->second.comma == run.comma &&
        before->second.serials == run.serials) {
      run.id = before->second.id;
    } else {
      run.id = nextPartId_++;
    }
    glueTo(start);
    parts_->push_back(TextPart{start, end - start, run.id});
    glueFrom_ = end;
    nextRuns_.emplace(first, std::move(run));
  }

  void glueTo(std::size_t offset) {
    if (offset > glueFrom_) parts_->push_back(TextPart{glueFrom_, offset - glueFrom_, 0});
    glueFrom_ = offset;
  }

  std::vector<Entry<Division>> divisions_;
  std::vector<Entry<Team>> teams_;
  std::vector<Entry<Pool>> pools_;
  std::vector<Entry<PoolMembership>> memberships_;
  std::vector<Entry<Match>> matches_;
  std::vector<Entry<PlayoffMatch>> playoffMatches_;
  std::optional<Entry<StandingsDraws>> draws_;
  std::optional<Entry<GenerationBaseline>> generation_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t nextPartId_ = 1;
  // The runs of the last write and of this one, by their first serial.
  std::unordered_map<std::uint64_t, Run> runs_;
  std::unordered_map<std::uint64_t, Run> nextRuns_;
  std::vector<TextPart>* parts_ = nullptr;
  std::size_t glueFrom_ = 0;
  JsonWriter scratch_;
};

RecordTextCache::RecordTextCache() : kept_(std::make_unique<Kept>()) {}
RecordTextCache::~RecordTextCache() = default;
RecordTextCache::RecordTextCache(RecordTextCache&&) noexcept = default;
RecordTextCache& RecordTextCache::operator=(RecordTextCache&&) noexcept = default;

std::string_view RecordTextCache::write(const Tournament& t) {
  if (!kept_) kept_ = std::make_unique<Kept>();
  out_.clear();
  kept_->begin(parts_);
  writeTournamentWith(out_, t, *kept_);
  kept_->end(out_.view());
  return out_.view();
}

void RecordTextCache::clear() {
  if (kept_) kept_->forget();
  out_ = JsonWriter();
  parts_.clear();
}

}  // namespace kovarra
