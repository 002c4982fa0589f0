#pragma once

#include "common/data/DataPacket.h"
#include "print/PrintReport.h"
#include "print/ReportLayout.h"

#include <QtCore/QProcess>
#include <QtPrintSupport/QPrinter>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

// Sample print data as a bill window hands it over, and the tools that
// read the outputs back.
namespace ledra::test {

inline DataPacket sampleHead()
{
    DataPacket head({{QStringLiteral("公司名称"), FieldType::String, 41},
                     {QStringLiteral("单据编号"), FieldType::String, 21},
                     {QStringLiteral("录单日期"), FieldType::String, 11},
                     {QStringLiteral("往来单位"), FieldType::String, 41}});
    head.appendRow(
        {QStringLiteral("泓远商贸有限公司"), QStringLiteral("XS-2026-0001"), QStringLiteral("2026-12-17"), QStringLiteral("华北百货公司")});
    return head;
}

// Rows i = 1..rows: 行号 i, 商品名称 "商品i", 数量 i, 单价 "2.50", 金额 "i.25".
inline DataPacket sampleBody(int rows)
{
    DataPacket body({{QStringLiteral("行号"), FieldType::String, 5},
                     {QStringLiteral("商品名称"), FieldType::String, 20},
                     {QStringLiteral("数量"), FieldType::String, 10},
                     {QStringLiteral("单价"), FieldType::String, 10},
                     {QStringLiteral("金额"), FieldType::String, 12}});
    for (int i = 1; i <= rows; ++i)
        body.appendRow({QString::number(i), QStringLiteral("商品%1").arg(i, 3, 10, QChar(u'0')), QString::number(i), QStringLiteral("2.50"),
                        QStringLiteral("%1.25").arg(i)});
    return body;
}

// The sum of 金额 over rows 1..n as the pages print it.
inline QString sampleAmountSum(int n)
{
    // sum(i) + 0.25 n
    const qint64 cents = qint64(n) * (n + 1) / 2 * 100 + 25LL * n;
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QChar(u'0'));
}

// Text of a PDF's pages (first..last, 1-based; 0: all) by pdftotext.
inline QString pdfText(const QString& pdf, int first = 0, int last = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One member of a zip file (a workbook) by `unzip -p`.
inline QString zipMember(const QString& zip, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "unzip failed for " << member.toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Records what the print layer says and answers its dialogs; restores the
// defaults when it goes.
struct RecordedInteraction {
    QStringList notices;
    QStringList confirmations;
    QString exportFile;
    int previews = 0;
    int previewPages = 0;
    bool printer = true;
    int printerDialogs = 0;
    // The printer dialog's answer: a file name prints into that PDF file.
    QString pdfFile;
    bool pdfOffered = false; // the last dialog came with the PDF output chosen

    RecordedInteraction()
    {
        auto& i = print::interaction();
        i.notice = [this](QWidget*, const QString& text) { notices.append(text); };
        i.confirm = [this](QWidget*, const QString& text) { confirmations.append(text); };
        i.chooseExportFile = [this](QWidget*, const QString&) { return exportFile; };
        i.choosePrinter = [this](QWidget*, QPrinter& p) {
            ++printerDialogs;
            pdfOffered = p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty();
            if (pdfFile.isEmpty())
                return false;
            p.setOutputFileName(pdfFile);
            return true;
        };
        i.showPreview = [this](QWidget*, const print::ReportLayout& layout, const QString&) {
            ++previews;
            previewPages = layout.pageCount();
            return previewPages;
        };
        i.printerAvailable = [this] { return printer; };
    }
    ~RecordedInteraction() { print::resetInteraction(); }
};

} // namespace ledra::test
