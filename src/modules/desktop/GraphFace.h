#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::desktop {

// The graphical navigator ("主界面") without its window: nine business
// areas, each with a flow of documents and up to twelve report links; every
// click ends in the function dispatcher with a caption.
class GraphFace {
public:
    struct Area {
        QString picture; // "XSGL", ...
        int page;        // 1..9
    };
    struct Flow {
        int number;
        QString picture;
        QString label;
        QString caption; // the function it opens
    };
    struct ReportSlot {
        int slot; // 1..12
        QString label;
        QString caption;
    };
    static constexpr int kFirstPage = 3; // purchase
    static constexpr int kFirstReportNumber = 100;

    static const QList<Area>& areas();
    static const QList<Flow>& flows(int page);
    static const QList<ReportSlot>& reports(int page);
    // The base-data links ("商品信息" 2000, "客户资料" 2001, "供应商资料" 2002) and their captions.
    static const QList<Flow>& baseLinks();

    int page() const { return m_page; }
    // The area picture clicked: its page shows (clicking the shown one keeps it).
    void selectArea(int page);
    // The picture name an area shows: selected "_HOT_BLUE", else plain.
    QString areaPicture(const Area& area) const;
    // Label and visibility of report slot 1..12 on the current page; until
    // an area is chosen slot 12 of the first page reads "部门商进货明细".
    QString slotLabel(int slot) const;
    bool slotVisible(int slot) const;
    // The caption a click on the control of that number opens: flows and
    // base links above 1000, report slots 100..111 of the current page;
    // empty for a number without an entry.
    QString captionOf(int number) const;

private:
    const ReportSlot* slotOf(int slot) const;
    int m_page = kFirstPage;
    bool m_areaChosen = false;
};

} // namespace ledra::desktop
