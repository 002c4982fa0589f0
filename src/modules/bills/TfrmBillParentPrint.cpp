// Printing a bill: 打印 (mode 'P'), 打印预览 ('V') and 打印设置 ('G', the
// template designer) with the bill type's name as the template. The head
// holds the system entries, the partner's record, then the shown header
// and footer fields by their captions; the body the rows of the grid the
// type prints.
#include "modules/bills/TfrmBillParent.h"

#include "common/error/UserError.h"
#include "common/routines/BillKindNames.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "controls/edits/BtnEdit.h"
#include "forms/print/FormPrint.h"
#include "print/PrintReport.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>

namespace ledra::bills {

using forms::PrintHeadEntry;
using forms::TPrintHeadItem;

// Prints, previews or opens the template designer for the bill on screen. The three buttons differ
// just in the mode letter they hand to PrintCommand, which finishes open edits, deals with unsaved
// changes and checks the bill's status. PrintBill then fills the print head and the print body
// from the window and the document, and last runs the template in the wanted mode. The head and
// body must be set before the template runs, since the report calls receive only its name and, for
// a PDF, the mode and file.
void TfrmBillParent::buildPrintCommands()
{
    auto action = [&](const char* name, const QString& text, QChar mode) {
        auto* act = new QAction(text, this);
        act->setObjectName(QLatin1StringView(name));
        ToolBar->insertAction(acFirst, act);
        // mode is captured by value because the connection outlives this call. Each button goes in
        // before acFirst, so they stand in the order they are created.
        connect(act, &QAction::triggered, this, [this, mode] { PrintCommand(mode); });
        return act;
    };
    acPrint = action("acPrint", QStringLiteral("打印(&P)"), u'P');
    acPreview = action("acPreview", QStringLiteral("打印预览(&V)"), u'V');
    acPrinterSetup = action("acPrinterSetup", QStringLiteral("打印设置(&U)"), u'G');
}

void TfrmBillParent::refreshPrintCommands(const BillCommands& k)
{
    // The setup button is not in this list; its state does not follow the print command's.
    for (QAction* a : {acPrint, acPreview}) {
        a->setVisible(k.print.visible);
        a->setEnabled(k.print.enabled);
    }
}

bool TfrmBillParent::PrintCommand(QChar mode, const QString& pdfFile)
{
    completeEdits();
    client::TdmClient& dm = services().dataModule();
    // Option 10: a changed bill is saved (or its changes dropped) first.
    if (dm.SysOption(10) && m_actions->AskSaveBeforeLeave() != 0)
        return false;
    // Read after the save question, so the checks below use the status the bill has once that is
    // settled.
    const BillStatus status = billStatus();
    if (dm.SysOption(41)) {
        // Under option 41 a preview is refused for a draft alone, while the other modes, the
        // designer included, need a posted, reversed or red-word bill.
        if (mode == u'V' && status == bsDraft) {
            forms::ShowMsg(dm.GetServerMessage(6109), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
            return false;
        }
        if (mode != u'V' && status != bsPosted && status != bsReversed && status != bsRedWord) {
            forms::ShowMsg(QStringLiteral("对不起，根据系统配置，您只能打印正式的单据。"), QString(), forms::TMsgKind::mkInformation,
                           forms::TMsgButton::mbtOK);
            return false;
        }
    }
    // Types from 1000 up pass an empty name, and PrintBill then takes the window title as the
    // template name.
    return PrintBill(billstyle() < 1000 ? BillKindName(billstyle()) : QString(), mode, pdfFile);
}

bool TfrmBillParent::PrintBill(const QString& name, QChar mode, const QString& pdfFile)
{
    client::TdmClient& dm = services().dataModule();
    QList<TPrintHeadItem> head = forms::SystemPrintHeadEntries(services());
    // The partner's record, when the partner box shows.
    const QString partner = m_doc->headValue(hfPartner).trimmed();
    client::ClientDataSet record;
    // An empty partner id skips the query. first() runs before eof() is read, so found means that
    // there is a row to read.
    const bool found = !partner.isEmpty() && dm.OpenSQLData(QStringLiteral("BillPrint.Partner"), record, {{QStringLiteral("id"), partner}})
        && (record.first(), !record.eof());
    // Gives an empty text when no partner was found, so the head entries keep their captions and
    // places and just print blank.
    auto column = [&](const char16_t* name) { return found ? record.fieldByName(QString::fromUtf16(name)).asString() : QString(); };
    // isVisibleTo(this) tells whether the box would show with the window, so the result is right
    // even while the window itself is hidden.
    if (headField(hfPartner) && headField(hfPartner)->isVisibleTo(this)) {
        const QString shown = headPicker(hfPartner) ? headPicker(hfPartner)->Text()
            : headEdit(hfPartner)                   ? headEdit(hfPartner)->text()
                                                    : QString();
        head.append(PrintHeadEntry(QStringLiteral("往来单位全名"), shown));
        head.append(PrintHeadEntry(QStringLiteral("往来单位简名"), column(u"NAME")));
        head.append(PrintHeadEntry(QStringLiteral("往来单位地址"), column(u"DH_DZ")));
        head.append(PrintHeadEntry(QStringLiteral("往来单位电话"), column(u"AREA")));
        head.append(PrintHeadEntry(QStringLiteral("往来单位传真"), column(u"CZ")));
    }
    // Added outside the visibility check above: a bill without a partner box has this entry too.
    head.append(PrintHeadEntry(QStringLiteral("联系人"), column(u"PERSON")));
    // The shown header and footer fields by their captions.
    for (int i = 0; i < kBillTitleCount && head.size() < forms::kMaxHeadEntries; ++i) {
        QWidget* box = headField(i);
        if (!box || !box->isVisibleTo(this))
            continue;
        QString caption = headCaption(i) ? headCaption(i)->text() : QString();
        // Brings a label to its bare caption: "&Date :" loses the mnemonic sign, then the colon,
        // then the space that stood before the colon, and ends as "Date". Both the ASCII and the
        // full-width colon are handled.
        caption.remove(u'&');
        caption = caption.trimmed();
        if (caption.endsWith(u':') || caption.endsWith(u'：'))
            caption.chop(1);
        caption = caption.trimmed();
        // The entry's place in the whole head, counted from 1. With 12 entries already there, a
        // field without a caption is named 字段13.
        const qsizetype number = head.size() + 1;
        const QString value = headPicker(i) ? headPicker(i)->Text() : footerText(i);
        head.append(PrintHeadEntry(caption.isEmpty() ? QStringLiteral("字段%1").arg(number) : caption, value));
    }
    forms::SetPrintHead(int(head.size()), head);

    // The body: the rows of the grid the type prints.
    const int b = billstyle();
    const bool otherShown = OtherGrid->isVisibleTo(this);
    // Type 11 prints its second grid as gifts only under option 78 and while that grid shows.
    // Types 16 and 49 print both grids in any case, 4 and 66 the second grid alone, and the
    // remaining types the main grid alone.
    if (b == 11 && dm.SysOption(78) && otherShown)
        forms::PrintBodyFromTwoWideGrids(MainGrid->Model(), OtherGrid->Model(), QStringLiteral("赠品"));
    else if (b == 16 || b == 49)
        forms::PrintBodyFromTwoWideGrids(MainGrid->Model(), OtherGrid->Model(), QStringLiteral("入库商品"));
    else if (b == 4 || b == 66)
        forms::PrintBodyFromWideGrid(OtherGrid->Model());
    else
        forms::PrintBodyFromWideGrid(MainGrid->Model());

    const QString templateName = name.isEmpty() ? windowTitle() : name;
    // A UserError from the report or the designer is shown and turned into false; other exceptions
    // pass on to the caller.
    try {
        switch (mode.unicode()) {
        case u'P':
            // The PDF path counts in this mode alone. Printing returns the report's own result,
            // while preview and designer return true unless they throw.
            return pdfFile.isEmpty() ? forms::PrintReport(templateName) : forms::RunReport(templateName, print::pmPdf, pdfFile);
        case u'V':
            forms::PreviewTemplate(templateName);
            return true;
        case u'G':
            forms::EditTemplate(templateName);
            return true;
        default:
            return true; // the print data only
        }
    } catch (const UserError& e) {
        forms::ShowMsg(e.message(), QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
        return false;
    }
}

} // namespace ledra::bills
