/*
 * Builds the main window: area buttons on the left, a stack of flow pages in the middle, report
 * and base links on the right. GraphFace holds the state and the tables, and the form shows them.
 * An area button calls showArea, which changes m_face first and then redraws the pictures, the
 * page and the report links from it. Flow buttons and links call click with their number, which
 * m_face turns into a caption for the opener given by the caller. The pictures are not loaded:
 * navigatorPicture paints them from their names.
 */
#include "modules/desktop/TfrmGraphFace.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::desktop {
namespace {

const QColor kBackground(255, 255, 240);

// A stable colour of its own for each picture name.
QColor colourOf(const QString& base)
{
    // Upper case first, so that the case of the letters does not change the colour; MD5 serves
    // only to spread the names over the colours.
    const QByteArray h = QCryptographicHash::hash(base.toUpper().toUtf8(), QCryptographicHash::Md5);
    // The first byte gives the hue and the second the saturation, 90 to 169: bytes 128 and 100
    // give hue 180 and saturation 110. The quint8 casts matter because char can be signed, and a
    // negative hue would be wrong.
    return QColor::fromHsv(quint8(h.at(0)) * 359 / 255, 90 + quint8(h.at(1)) % 80, 200);
}

// The areas' pictures carry the area's name.
QString areaTitle(const QString& base)
{
    static const QHash<QString, QString> titles = {{QStringLiteral("XSGL"), QStringLiteral("销售管理")},
                                                   {QStringLiteral("KCGL"), QStringLiteral("库存管理")},
                                                   {QStringLiteral("JXCGL"), QStringLiteral("进货管理")},
                                                   {QStringLiteral("QLGL"), QStringLiteral("往来管理")},
                                                   {QStringLiteral("XTWH"), QStringLiteral("系统维护")},
                                                   {QStringLiteral("CWGL"), QStringLiteral("财务管理")},
                                                   {QStringLiteral("GDZC"), QStringLiteral("固定资产")},
                                                   {QStringLiteral("GZGL"), QStringLiteral("工资管理")},
                                                   {QStringLiteral("CNGL"), QStringLiteral("出纳管理")}};
    // Empty for a name not in the table, which navigatorPicture takes as the picture of a flow.
    return titles.value(base);
}

} // namespace

QPixmap navigatorPicture(const QString& name, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == u"BACK") {
        p.fillRect(pixmap.rect(), kBackground);
        return pixmap;
    }
    QString base = name;
    // The suffix picks the look and is cut off to find the name: XSGL_HOT_BLUE and XSGL_HOT both
    // leave XSGL, so they start from the same colour as the plain picture. Only the blue form gets
    // the thick blue border.
    const bool blue = base.endsWith(u"_HOT_BLUE");
    if (blue)
        base.chop(9);
    const bool hot = base.endsWith(u"_HOT");
    if (hot)
        base.chop(4);
    QColor fill = colourOf(base);
    if (hot || blue)
        fill = fill.lighter(125);
    const QRectF box = QRectF(pixmap.rect()).adjusted(2, 2, -2, -2);
    p.setBrush(fill);
    p.setPen(QPen(blue ? QColor(0, 70, 200) : fill.darker(140), blue ? 4 : 1.5));
    p.drawRoundedRect(box, 10, 10);
    // A sheet with lines: a document of the flow; an area's picture has its name beside it.
    const QString title = areaTitle(base);
    // Without a title the sheet is centred, 0.22 being half its width of 0.44. With one it moves
    // to the left: at 150 x 58 the box is 54 high and starts at 2, so the sheet runs from about 18
    // to 42 and the title starts at 48.
    const qreal sheetX = title.isEmpty() ? box.center().x() - box.height() * 0.22 : box.left() + box.height() * 0.3;
    const QRectF sheet(sheetX, box.top() + box.height() * 0.18, box.height() * 0.44, box.height() * 0.64);
    if (!title.isEmpty()) {
        QFont font = p.font();
        font.setPixelSize(int(box.height() * 0.34));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(sheet.right() + 6, box.top(), box.right() - sheet.right() - 8, box.height()), Qt::AlignCenter, title);
    }
    p.setBrush(Qt::white);
    p.setPen(QPen(fill.darker(160), 1.2));
    p.drawRect(sheet);
    for (int i = 1; i <= 3; ++i) {
        const qreal y = sheet.top() + sheet.height() * i / 4.0;
        p.drawLine(QPointF(sheet.left() + 4, y), QPointF(sheet.right() - 4, y));
    }
    return pixmap;
}

TfrmGraphFace::TfrmGraphFace(client::TdmClient& dm, Opener open, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("frmGraphFace"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(QStringLiteral("主界面"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    pnlEntry->setPalette(pal);
    pnlEntry->setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(pnlEntry);
    auto* left = new QVBoxLayout;
    // showArea pairs m_areas with GraphFace::areas() by index, so one button has to be added for
    // each area, in the same order.
    for (const GraphFace::Area& area : GraphFace::areas()) {
        auto* b = new QToolButton(pnlEntry);
        b->setObjectName(QStringLiteral("img") + area.picture);
        b->setAutoRaise(true);
        b->setIconSize(QSize(150, 58));
        connect(b, &QToolButton::clicked, this, [this, page = area.page] { showArea(page); });
        left->addWidget(b);
        m_areas.append(b);
    }
    left->addStretch();
    layout->addLayout(left);

    m_pages = new QStackedWidget(pnlEntry);
    m_pages->setObjectName(QStringLiteral("nbNavigator"));
    // The pages are added in order, so page n has index n - 1, which showArea and shownPage rely
    // on.
    for (int page = 1; page <= 9; ++page) {
        auto* w = new QWidget(m_pages);
        w->setObjectName(QString::number(page));
        auto* grid = new QGridLayout(w);
        int i = 0;
        for (const GraphFace::Flow& f : GraphFace::flows(page)) {
            auto* b = new QToolButton(w);
            b->setObjectName(QStringLiteral("flow%1").arg(f.number));
            b->setProperty("number", f.number);
            b->setAutoRaise(true);
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setText(f.label);
            b->setIconSize(QSize(96, 72));
            QIcon icon(navigatorPicture(f.picture, QSize(96, 72)));
            icon.addPixmap(navigatorPicture(f.picture + QStringLiteral("_HOT"), QSize(96, 72)), QIcon::Active);
            b->setIcon(icon);
            connect(b, &QToolButton::clicked, this, [this, n = f.number] { click(n); });
            grid->addWidget(b, i / 3, i % 3);
            ++i;
        }
        // The row after the last one takes the spare height and keeps the buttons at the top.
        grid->setRowStretch(grid->rowCount(), 1);
        m_pages->addWidget(w);
    }
    layout->addWidget(m_pages, 3);

    auto* right = new QVBoxLayout;
    auto link = [this](const QString& text, int number, QWidget* parent) {
        auto* b = new QPushButton(text, parent);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { color: #0a3c96; text-align: left; }"));
        connect(b, &QPushButton::clicked, this, [this, number] { click(number); });
        return b;
    };
    // Each link keeps its number for good, while its text and visibility are set from m_face
    // whenever an area is shown.
    for (int slot = 1; slot <= 12; ++slot) {
        QPushButton* b = link(QString(), GraphFace::kFirstReportNumber + slot - 1, pnlEntry);
        b->setObjectName(QStringLiteral("Labelbb%1").arg(slot));
        right->addWidget(b);
        m_reports.append(b);
    }
    right->addSpacing(16);
    for (const GraphFace::Flow& f : GraphFace::baseLinks()) {
        QPushButton* b = link(f.label, f.number, pnlEntry);
        right->addWidget(b);
        m_baseLinks.append(b);
    }
    right->addStretch();
    layout->addLayout(right, 1);
    // Comes this late because it writes to m_areas, m_pages and m_reports. The state is then
    // replaced by a fresh one, so the report links are read again from it.
    showArea(GraphFace::kFirstPage);
    m_face = GraphFace(); // the start shows the purchase page before any area is chosen
    for (int slot = 1; slot <= 12; ++slot) {
        m_reports[slot - 1]->setText(m_face.slotLabel(slot));
        m_reports[slot - 1]->setVisible(m_face.slotVisible(slot));
    }
}

QToolButton* TfrmGraphFace::flowButton(int number) const
{
    // Searches the shown page only; a button that sits on another page is not found and gives
    // nullptr.
    auto* b = m_pages->currentWidget()->findChild<QToolButton*>(QStringLiteral("flow%1").arg(number));
    return b;
}

QPushButton* TfrmGraphFace::baseLink(int number) const
{
    for (QPushButton* b : m_baseLinks)
        for (const GraphFace::Flow& f : GraphFace::baseLinks())
            if (f.number == number && b->text() == f.label)
                return b;
    return nullptr;
}

int TfrmGraphFace::shownPage() const
{
    return m_pages->currentIndex() + 1;
}

void TfrmGraphFace::showArea(int page)
{
    m_face.selectArea(page);
    // The page is read back from m_face rather than taken from the argument, so the stack follows
    // the state.
    m_pages->setCurrentIndex(m_face.page() - 1);
    const QSize size(150, 58);
    for (int i = 0; i < m_areas.size(); ++i) {
        const GraphFace::Area& area = GraphFace::areas().at(i);
        const QString shown = m_face.areaPicture(area);
        QIcon icon(navigatorPicture(shown, size));
        if (shown == area.picture) // the selected one has no mouse-over picture
            icon.addPixmap(navigatorPicture(area.picture + QStringLiteral("_HOT"), size), QIcon::Active);
        m_areas[i]->setIcon(icon);
        m_areas[i]->setProperty("picture", shown);
    }
    for (int slot = 1; slot <= 12; ++slot) {
        m_reports[slot - 1]->setText(m_face.slotLabel(slot));
        m_reports[slot - 1]->setVisible(m_face.slotVisible(slot));
    }
}

void TfrmGraphFace::click(int number)
{
    // An empty caption ends the click without effect. The opener is tested too, since calling an
    // empty std::function throws.
    const QString caption = m_face.captionOf(number);
    if (!caption.isEmpty() && m_open)
        m_open(caption);
}

} // namespace ledra::desktop
