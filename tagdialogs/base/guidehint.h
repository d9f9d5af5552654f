#pragma once

class QWidget;

// Tooltips of a dialog follow the GuideHint option: while it is off, no
// control of the dialog shows its tooltip. Call it when the dialog is shown,
// after its controls exist; calling it again covers controls added since.
void ApplyGuideHint(QWidget* form);
