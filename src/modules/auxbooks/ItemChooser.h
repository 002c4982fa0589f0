#pragma once

#include "modules/auxbooks/ItemSelection.h"

#include <QtWidgets/QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace ledra::client {
class TdmClient;
}

namespace ledra::auxbooks {

// The item part of the multi-item condition dialogs: the item tree of a
// kind (its records by level, the root standing for all), the level box,
// ">", "<", ">>", "<<" and the list of the chosen names, over an
// ItemSelection.
class ItemChooser : public QWidget {
    Q_OBJECT
public:
    ItemChooser(const AuxItemKind& kind, QWidget* parent = nullptr);
    // The tree from the statement ("AuxBooks.Items.C", ...); its root
    // alone when the read finds nothing.
    void load(client::TdmClient& dm, const QString& statement, int maxLevel = 5);
    // The same with the statement's values, the root's caption and id (the
    // records above firstLevel are not shown: the root stands for them).
    void load(client::TdmClient& dm, const QString& statement, const QList<QPair<QString, QVariant>>& values, int maxLevel,
              const QString& rootCaption, const QString& rootId, int firstLevel);
    void clear();
    ItemSelection& selection() { return m_selection; }
    const ItemSelection& selection() const { return m_selection; }
    void setSelection(const ItemSelection& s);

    void chooseOne();
    void deleteSelected();
    void chooseAll();
    void deleteAll();

    QTreeWidget* XtypeTree0 = nullptr; // names; each node's id in its data
    QListWidget* XtypeList0 = nullptr;
    QSpinBox* SpinEdit_Level = nullptr;
    QLabel* Label_Xtype = nullptr;
    QLabel* Label_ShowLevel = nullptr;
    QPushButton* Butt_DeleteOne = nullptr;

private:
    void showSelection();

    const AuxItemKind& m_kind;
    QList<ItemRecord> m_items;
    ItemSelection m_selection;
};

} // namespace ledra::auxbooks
