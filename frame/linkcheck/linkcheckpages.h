#pragma once

// The link checker and quick-jump pages of the side bar with their commands:
// the link list of the active document (checked on disk) and the list of its
// headings and comments, each jumping back to its tag.

class QAction;
class QComboBox;
class QListWidget;
class TCommandCatalogue;
class TFormVandrelMain;
class TLinkListView;
class QWidget;

// Fills the two pages and registers their commands and state rules.
void InstallLinkCheckPages(TFormVandrelMain& form, TCommandCatalogue& catalogue);

// The lists and their target boxes (none before the pages are installed).
TLinkListView* LinkCheckList(const TFormVandrelMain& form);
QComboBox* LinkCheckTargetBox(const TFormVandrelMain& form);
QListWidget* QuickJumpList(const TFormVandrelMain& form);
QComboBox* QuickJumpTargetBox(const TFormVandrelMain& form);

// Enter on a side-bar list runs run; with swallowLetters, letters and digits
// do not move the selection.
void InstallListKeys(QWidget* list, QAction* run, bool swallowLetters);
