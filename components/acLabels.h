// The web-address label: blue and underlined, red while the pointer is over it or the
// button is held on it, the hand cursor, and a click that opens the address.
#pragma once

#include "gui/StdCtrls.h"

namespace components {

class TacURLLabel : public gui::TLabel {
 public:
  explicit TacURLLabel(gui::Component* owner);
  const std::string& URL() const { return url_; }

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  // Opens the address (the URL setting, else the caption) in the user's browser.
  void Click();

 protected:
  gui::FontDescription TextFont() const override;

 private:
  std::string url_;
  gui::FontDescription hoverFont_, clickFont_;
  bool hovering_ = false, pressed_ = false;
};

// The address with "http://" put in front when it holds no "://".
std::string CompleteAddress(const std::string& address);
// The program registered for ".html" files (its open command without quotes and
// arguments), or empty when none is.
std::string HtmlBrowser();
// The address as one argument of a command line: in quotes, with whatever in it would end the
// quotes early made harmless, so that the program started gets exactly one argument.
std::string QuotedArgument(const std::string& address);
// Starts that program with the address, else hands the address to the shell's "open";
// nothing is reported when this fails.
void BrowseAddress(const std::string& address);

}  // namespace components
