/*
 * Writes the small JSON pieces that screens are put together from. Most helpers write a key and
 * its value into an object the caller has already opened; writeButton, writeButtonOrNull and
 * writeOption write a bare value, so inside an object the caller must write the key first.
 */
#include "core/operations/view_writing.h"

#include <utility>

namespace kovarra {

void textField(JsonWriter& w, std::string_view key, std::string_view value) {
  w.key(key);
  w.string(value);
}

void flagField(JsonWriter& w, std::string_view key, bool value) {
  w.key(key);
  w.boolean(value);
}

void numberField(JsonWriter& w, std::string_view key, double value) {
  w.key(key);
  w.number(value);
}

void textList(JsonWriter& w, std::string_view key, const std::vector<std::string>& texts) {
  w.key(key);
  w.beginArray();
  for (const std::string& text : texts) w.string(text);
  w.endArray();
}

void writeButton(JsonWriter& w, const Button& b) {
  w.beginObject();
  textField(w, "label", b.label);
  textField(w, "command", b.command);
  w.key("args");
  // The args object is written even when the button has no section, as {}, so a reader can count
  // on the member being there.
  w.beginObject();
  if (!b.section.empty()) textField(w, "section", b.section);
  w.endObject();
  flagField(w, "primary", b.primary);
  w.endObject();
}

void writeButtonOrNull(JsonWriter& w, const std::optional<Button>& b) {
  if (b) {
    writeButton(w, *b);
  } else {
    w.null();
  }
}

// Differs from nextStep only in the last value: both run "navigateTo", but this button is not
// primary.
Button goTo(std::string label, std::string section) {
  return Button{std::move(label), "navigateTo", std::move(section), false};
}

Button nextStep(std::string label, std::string section) {
  return Button{std::move(label), "navigateTo", std::move(section), true};
}

void writeOption(JsonWriter& w, const Option& o) {
  w.beginObject();
  textField(w, "value", o.value);
  textField(w, "label", o.label);
  w.endObject();
}

void writePanel(JsonWriter& w, const std::optional<Panel>& panel) { writePanel(w, "panel", panel); }

void writePanel(JsonWriter& w, std::string_view key, const std::optional<Panel>& panel) {
  // The key goes out before the test for a panel, so the member is present, as null, when there is
  // none.
  w.key(key);
  if (!panel) {
    w.null();
    return;
  }
  w.beginObject();
  textField(w, "icon", panel->icon);
  textField(w, "heading", panel->heading);
  textField(w, "text", panel->text);
  w.key("buttons");
  w.beginArray();
  for (const Button& b : panel->buttons) writeButton(w, b);
  w.endArray();
  w.endObject();
}

}  // namespace kovarra
