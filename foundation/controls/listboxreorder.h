#pragma once

// The drag-over handling shared by list boxes whose items can be moved by
// dragging them inside the list. The list's "Tag" property holds the marked
// row + 1 (0 for none); the marker is a focus frame around the row.

#include <QObject>

class QListWidget;

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// Called from the list's drag enter, move and leave handling with the drag
// source and the position in the list's viewport. The owner's drop handling
// moves the item (and calls ListBoxReorderClearMarker).
void ListBoxReorderDragOver(QListWidget* listBox, QObject* source, int x, bool sorted, bool& accept,
                            TDragState state, int y);

// Removes the marker and sets Tag to 0.
void ListBoxReorderClearMarker(QListWidget* listBox);

// The row marked now (-1 for none).
int ListBoxReorderMarkedRow(const QListWidget* listBox);
