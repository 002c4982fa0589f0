#pragma once

#include "controls/edits/model/BtnEditRules.h"
#include "modules/basedata/TBaseRecordDialog.h"

#include <functional>
#include <memory>

class QPlainTextEdit;
class QTabWidget;

// The record dialogs of every kind beside the department: each kind is a
// RecordKindSpec (its fields, procedures and codes), a RecordLayout (the
// controls beyond the common ones) and, where it has steps of its own, a
// frame of its own; one window class shows them all.
namespace ledra::basedata {

// A control beyond the common edits, bound to a field of the kind's spec.
struct ExtraControl {
    enum Kind : quint8 { Edit, Picker, List, Check, Date };
    int field = -1;
    QString name, caption;
    int captionNo = 0;
    int limit = 0;
    Kind kind = Edit;
    controls::TDataType dataType = controls::TDataType::dtString;
    int basicType = 0;    // Picker: the base kind it picks
    QStringList items;    // List: its entries
    QList<int> itemTexts; // List: its entries as text-library numbers (replace `items`)
    int page = 0;         // 0 above the pages, else the page's number (1 ..)
    bool hidden = false;
    int enterPage = 0; // Enter in the edit shows this page (1 ..) and focuses it
};

using RecordFrameFactory = std::function<std::unique_ptr<BaseRecordFrame>(forms::FrameworkServices&, RecordForm&, const RecordKindSpec&,
                                                                          QChar mode, QString dataId, QString templateId)>;

struct RecordKind {
    RecordKindSpec spec;
    RecordCaptions captions;
    QStringList pages; // page captions; empty: no pages
    QList<ExtraControl> controls;
    bool mnemonicOnOwnExit = false; // the supplier derives the mnemonic when its edit is left
    int fullNameEnterPage = 0;      // Enter in the full name shows this page
    bool saveKey = false;           // Ctrl+S saves and keeps the dialog open
    // A tip panel under the fields: the control that takes the focus shows
    // its tip (by its object name; a control with an empty tip clears it).
    QList<std::pair<QString, QString>> fieldTips;
    RecordFrameFactory frame; // empty: the common frame
};

// The kinds of this file: product, customer, supplier, employee,
// warehouse, region, project, settlement method, brand, trade account,
// costing method; nullptr for the others.
const RecordKind* recordKind(int kind);

class TKindRecordDialog : public TBaseRecordDialog {
    Q_OBJECT
public:
    TKindRecordDialog(client::TdmClient& dm, const RecordKind& kind, QChar mode, const QString& dataId, const QString& templateId,
                      QWidget* parent = nullptr);

    // The control of a field (nullptr when the kind has none).
    QWidget* control(int field) const;
    QWidget* control(const QString& name) const;
    QTabWidget* pages() const { return m_pages; }
    // The tip panel's memo (nullptr for a kind without tips).
    QPlainTextEdit* tipBar() const { return m_tipBar; }

protected:
    std::unique_ptr<BaseRecordFrame> makeFrame(QChar mode, const QString& dataId, const QString& templateId) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const RecordKind& m_kind;
    QTabWidget* m_pages = nullptr;
    QHash<int, QWidget*> m_extra;
    QPlainTextEdit* m_tipBar = nullptr;
    QHash<QObject*, QString> m_tips; // focus target -> its tip
};

// The costing method's field tips by their index (1 full name, 2 code, 3
// mnemonic, 4 to 8 the property, income, expense, cost-difference and
// outsourcing accounts); empty for any other index (the memo).
QString costingMethodTip(int index);

// The opener of a kind of this file; false for another kind.
bool ShowRecordDialog(client::TdmClient& dm, int kind, QChar mode, const QString& dataId, const QString& templateId,
                      QWidget* parent = nullptr);

} // namespace ledra::basedata
