// The pieces every screen's answer is written from: named fields, text lists,
// buttons (a label and the command they run) and the empty-state panel. The
// screens decide plain structs of these; their writers use the helpers here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/json_writer.h"

namespace kovarra {

void textField(JsonWriter& w, std::string_view key, std::string_view value);
void flagField(JsonWriter& w, std::string_view key, bool value);
void numberField(JsonWriter& w, std::string_view key, double value);
void textList(JsonWriter& w, std::string_view key, const std::vector<std::string>& texts);

// A button: its label, the command it runs with its arguments, and whether
// it is the primary action.
struct Button {
  std::string label;
  std::string command;
  std::string section;  // the "section" argument of "navigateTo"
  bool primary = false;
};

// {label, command, args: {section?}, primary}.
void writeButton(JsonWriter& w, const Button& b);

// Writes the button, or null when there is none.
void writeButtonOrNull(JsonWriter& w, const std::optional<Button>& b);

// A button that shows another section.
Button goTo(std::string label, std::string section);

// The primary button that leads on to the next section of the day.
Button nextStep(std::string label, std::string section);

// A choice of a picker: the value it sets and the label it shows.
struct Option {
  std::string value;
  std::string label;
};

// {value, label}.
void writeOption(JsonWriter& w, const Option& o);

// An empty-state panel: icon, heading, text and buttons.
struct Panel {
  std::string icon;
  std::string heading;
  std::string text;
  std::vector<Button> buttons;
};

// The "panel" member: the panel, or null when the screen shows none.
void writePanel(JsonWriter& w, const std::optional<Panel>& panel);

// The same under another member name.
void writePanel(JsonWriter& w, std::string_view key, const std::optional<Panel>& panel);

}  // namespace kovarra
