#pragma once

#include "forms/base/core/Conditions.h"
#include "forms/base/core/QueryDescription.h"
#include "session/ClientDataSet.h"

#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

namespace ledra::client {
class TdmClient;
}
namespace ledra::controls {
class TGeneralGrid;
}

namespace ledra::statistics {

// The related-reports menu of a data center ("suc_datazx_xz" with its code:
// A2 customers, A3 suppliers, A4 goods, A5 the goods' business): an item per
// row (an empty caption a separator); a click opens the function of the
// first row of that number by its caption (the dispatcher checks the
// right). A refused read leaves the menu as it was.
void loadRelatedMenu(client::TdmClient& dm, const QString& code, QMenu& menu);

// A list panel of a data center: one of its lists (list modes "1", "2", ...)
// of its procedure for its own date range (the current year at first), the
// list-mode button, 选择时间 and the related reports. A family's panel
// gives its procedure's inputs and its columns per list.
class TfrmDataView : public QWidget {
    Q_OBJECT
public:
    // `caption` keys the grid layouts (with the list mode).
    TfrmDataView(client::TdmClient& dm, const QString& caption, QWidget* parent = nullptr);
    ~TfrmDataView() override;

    virtual void RefreshData() { RunQuery(); }
    // The current list again: a refusal leaves an empty list, without a message.
    void RunQuery();
    // A list-mode menu item: its list shown.
    void ChooseMode(int tag);
    // 选择时间: the panel's range asked, then the list (false on a cancel).
    bool ChooseDates();
    // The list-mode menu from its items' captions (tags 1, 2, ...).
    void SetModes(const QStringList& captions);
    // The list-mode button's caption: the chosen item's caption after "▼"
    // (the goods centers' buttons carry an image instead: the caption alone).
    QString ModeButtonText(const QString& caption) const;

    QString listMode = QStringLiteral("1");
    forms::TConditions Conditions;
    controls::TGeneralGrid* MainGrid = nullptr;
    QLabel* lblbeginDate = nullptr;
    QLabel* lblEndDate = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* tbtSelectDate = nullptr;
    QToolButton* tbtLook = nullptr;
    QMenu* pmuSelect = nullptr;
    QMenu* pmuLoad = nullptr;

protected:
    // The procedure of the panel and its inputs for the current list.
    virtual QString Procedure() const = 0;
    virtual QList<std::pair<QString, QVariant>> Inputs() const = 0;
    virtual forms::QueryColumns Columns() const = 0;

    client::TdmClient& m_dm;
    bool m_modeMark = true; // the "▼" before the list-mode button's caption

private:
    QString m_caption;
    client::ClientDataSet m_rows{QStringLiteral("cdsGetRecordSet")};
};

// A tool button of a center (its name and caption).
QToolButton* centerButton(QWidget* parent, const char* name, const QString& text);

// The dates a center and its panels start with: the current year.
void setCurrentYear(client::TdmClient& dm, forms::TConditions& conditions);

// The default split of a center, set again on every resize (a split the
// user dragged stays until then): the upper part (`vertical`'s first) half
// the window's height below its head bar, rounded with halves to even,
// plus 20, the lower part the rest; each of the two panels (`bottom`'s)
// half the lower part's width less 5, rounded, the right one the rest.
// Names the splitters "Splitter1" and "Splitter2".
void keepCenterSplit(QWidget& window, const QWidget& headBar, QSplitter& vertical, QSplitter& bottom);

} // namespace ledra::statistics
