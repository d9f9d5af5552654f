#pragma once

// The properties of namespace items: name, kind, place, size, times and
// permissions, read from the file system (nothing is opened).

#include "explorer/shellitems.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QWidget;

// The rows the dialog shows for the items (caption, value).
QList<QPair<QString, QString>> ShellPropertyRows(const TShellIDList& items);

class TFormShellProperties : public QDialog {
    Q_OBJECT
public:
    TFormShellProperties(QWidget* owner, const TShellIDList& items);
};

// Shows the properties modally.
void ShowShellProperties(QWidget* owner, const TShellIDList& items);
