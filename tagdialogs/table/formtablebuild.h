#pragma once

// The table builder: the cells and rows of a table model in a grid, with the
// properties of the current cell and row beside it, joins and splits, rows and
// columns inserted and deleted, CSV files, and previews. It edits the model a
// TABLE or TR dialog lends it; it has no text of its own.

#include "foundation/table/htmltabletag.h"
#include "tagdialogs/table/tablebuildops.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTableWidget;
class TDialEdit;
class TFilePickerField;
class TFrameColor;

class TFormTableBuild : public QDialog {
    Q_OBJECT
public:
    explicit TFormTableBuild(QWidget* owner = nullptr);

    THTMLTableTag* TableTag = nullptr; // borrowed
    SjisString TableTagText;           // the TABLE start text (browser preview)

    QTableWidget* Grid = nullptr;
    QSpinBox* EditCellWidth = nullptr;
    QSpinBox* EditCellHeight = nullptr;
    QPlainTextEdit* MemoCaption = nullptr;
    QComboBox* ComboCellKind = nullptr;
    // セル
    QCheckBox* CheckAlign = nullptr;
    QRadioButton* RadioAlign[3] = {};
    QCheckBox* CheckVAlign = nullptr;
    QRadioButton* RadioVAlign[3] = {};
    QCheckBox* CheckWidth = nullptr;
    TDialEdit* EditWidth = nullptr;
    QComboBox* ComboWidth = nullptr;
    QCheckBox* CheckHeight = nullptr;
    TDialEdit* EditHeight = nullptr;
    QComboBox* ComboHeight = nullptr;
    QCheckBox* CheckBackGround = nullptr;
    TFilePickerField* EditBackGround = nullptr;
    QCheckBox* CheckBGColor = nullptr;
    TFrameColor* FrameBGColor = nullptr;
    QCheckBox* CheckNoWrap = nullptr;
    // セルの列
    QCheckBox* CheckRowAlign = nullptr;
    QRadioButton* RadioRowAlign[3] = {};
    QCheckBox* CheckRowVAlign = nullptr;
    QRadioButton* RadioRowVAlign[3] = {};
    QCheckBox* CheckRowBGColor = nullptr;
    TFrameColor* FrameRowBGColor = nullptr;
    // スタイル
    QCheckBox* CheckRowStyle = nullptr;
    QComboBox* ComboRowStyle = nullptr;
    QCheckBox* CheckRowClass = nullptr;
    QComboBox* ComboRowClass = nullptr;
    QCheckBox* CheckRowID = nullptr;
    QComboBox* ComboRowID = nullptr;
    QCheckBox* CheckCellStyle = nullptr;
    QComboBox* ComboCellStyle = nullptr;
    QCheckBox* CheckCellClass = nullptr;
    QComboBox* ComboCellClass = nullptr;
    QCheckBox* CheckCellID = nullptr;
    QComboBox* ComboCellID = nullptr;

    QAction* ActClose = nullptr;
    QAction* ActTagPreview = nullptr;
    QAction* ActLoad = nullptr;
    QAction* ActSave = nullptr;
    QAction* ActPreview[4] = {};
    QAction* ActCellRenketsu = nullptr;
    QAction* ActCellBunkai = nullptr;
    QAction* ActRowInsert = nullptr;
    QAction* ActRowDelete = nullptr;
    QAction* ActColInsert = nullptr;
    QAction* ActColDelete = nullptr;
    QAction* ActCellDelete = nullptr;

    // The grid's size from the two spin edits (and the model's counts).
    void ApplyGridSize();
    void RefreshGrid();
    // The property controls from the grid's current cell.
    void FillFromCurrentCell();
    void EnabledRefresh();

    void JoinSelection();
    void SplitCurrent();
    void InsertRow();
    void DeleteRow();
    void InsertColumn();
    void DeleteColumn();
    void DeleteSelectedCells();
    bool SaveCsv(const QString& fileName);
    bool LoadCsv(const QString& fileName);
    // The page the browser preview shows.
    SjisString PreviewPage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TCellRect selection() const;
    void writeCells(const std::function<void(TTableCell&)>& write);
    void writeRows(const std::function<void(TTableRow&)>& write);
    void sizeChanged();
    void refused();
    bool m_filling = false;
    QStatusBar* m_status = nullptr;
};

// The class (kind 0) or ID (kind 1) names for a cell: those usable on TD and TH
// first, then under a heading line those of TD only and of TH only.
QStringList ListCellSelectorNames(const SjisString& selectors, int kind);

// Registers the builder as the table dialogs' cell editor.
void RegisterTableBuilder();
