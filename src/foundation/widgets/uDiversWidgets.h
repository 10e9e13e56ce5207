#pragma once
// Interface helpers that need widgets: printing a whole tree view.
class QPainter;
class QTreeView;

// Draws the whole content of tree onto canvas (a printer page or a picture), one viewport-sized
// page after another at its place; nothing for an empty tree. The scroll positions are kept.
void PaintTreeView(QTreeView &tree, QPainter &canvas);
