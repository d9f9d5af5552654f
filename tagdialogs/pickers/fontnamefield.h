#pragma once

// The font-name field of the FONT dialog and the font-name insertion dialog:
// an editable combo offering the saved font lists, with the button that opens
// the font-list editor on its text.

#include <QWidget>

class QComboBox;
class TSimpleSpeedButton;

class TFontNameField : public QWidget {
    Q_OBJECT
public:
    explicit TFontNameField(QWidget* parent = nullptr);

    QComboBox* ComboFontName = nullptr;
    TSimpleSpeedButton* SpeedButtonFontNameRef = nullptr;

    // Offered before the saved lists (the generic families, for style sheets).
    QStringList LeadItems;

    QString Text() const;
    void SetText(const QString& text);
    // The items become LeadItems and FontLists again; the text stays.
    void LoadItems();
    // The font-list editor on the text; the items are reloaded (the editor
    // may have changed the lists) and a non-empty answer becomes the text.
    void SpeedButtonFontNameRefClick();
};
