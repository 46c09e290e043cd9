#pragma once
// Help by context number: the application's help file is an HTML document whose topics are anchors
// named "kontext" and the number ("kontext210"); the help window shows the file at a topic, and its
// contents at the anchor "inhalt". The window is created on first use and then reused.
#include <cstdint>
#include <string>

class QTextBrowser;

// The help file (a path) of the application.
void HilfeDateiSetzen(const std::string& pfad);
const std::string& HilfeDatei();
// Shows the help window at the topic of the context number. A missing help file is reported in the
// window itself.
void HilfeKontextZeigen(int32_t kontext);
// Shows the help file's contents and index.
void HilfeInhaltZeigen();
// The window's text view (none before the first call); tests read its source and position.
QTextBrowser* HilfeBrowser();
