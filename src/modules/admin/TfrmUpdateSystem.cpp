/*
 * Shows the state of an UpdateSystem and passes the start button on to it. The logic calls back
 * through onStep and onBusy, which the constructor installs: the first redraws and starts or
 * pauses the progress thread, the second switches the wait cursor. Logic and thread are held by
 * reference and must outlive the window. After each press the window is refreshed, and it closes
 * itself if the logic asks for that.
 */
#include "modules/admin/TfrmUpdateSystem.h"

#include "modules/admin/TProgressThread.h"
#include "modules/admin/UpdateSystem.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::admin {

TfrmUpdateSystem::TfrmUpdateSystem(UpdateSystem& logic, TProgressThread& thread, QWidget* parent)
    : QDialog(parent)
    , m_logic(logic)
    , m_thread(thread)
{
    setObjectName(QStringLiteral("frmUpdateSystem"));
    setModal(true);
    resize(420, 230);

    m_contents = new QLabel(this);
    m_contents->setObjectName(QStringLiteral("lblContents"));
    QFont bold = m_contents->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    m_contents->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_contents);
    for (int i = 0; i < 3; ++i) {
        m_texts[i] = new QLabel(this);
        m_texts[i]->setObjectName(QStringLiteral("lblText%1").arg(i + 1));
        m_texts[i]->setWordWrap(true);
        layout->addWidget(m_texts[i]);
    }
    layout->addStretch(1);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    // The range is taken from the logic so that barPosition() can be shown without scaling.
    m_bar->setRange(UpdateSystem::kBarMinimum, UpdateSystem::kBarMaximum);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TfrmUpdateSystem::btnOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Beats come from the thread and are handled here, on the window's thread.
    connect(&m_thread, &TProgressThread::tick, this, &TfrmUpdateSystem::beat, Qt::QueuedConnection);

    // The callback captures this window, so the logic may hold it only as long as the window
    // exists; the destructor takes it back.
    m_logic.onStep = [this](bool running) {
        if (running) {
            refresh();
            // The bar shown at its start before the server call blocks the
            // window: nothing is drawn again until the call returns.
            QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_thread.resume();
        } else {
            m_thread.suspend();
        }
    };
    // Override cursors form a stack, so every true must be followed by one false or the hourglass
    // stays.
    m_logic.onBusy = [](bool on) {
        if (on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    refresh();
}

TfrmUpdateSystem::~TfrmUpdateSystem()
{
    // The logic can live longer than the window. It tests both functions before calling them, so
    // empty ones are simply skipped.
    m_logic.onStep = nullptr;
    m_logic.onBusy = nullptr;
}

QLabel* TfrmUpdateSystem::textLabel(int index) const
{
    // Valid indexes are 0 to 2, although the object names count from 1: index 0 is lblText1.
    return index >= 0 && index < 3 ? m_texts[index] : nullptr;
}

// Copies everything from the logic, so it can be called at any time and any number of times.
void TfrmUpdateSystem::refresh()
{
    setWindowTitle(m_logic.title());
    m_contents->setText(m_logic.contents());
    m_contents->setVisible(m_logic.contentsVisible());
    m_texts[0]->setText(m_logic.firstText());
    m_texts[1]->setText(m_logic.secondText());
    m_texts[2]->setText(m_logic.thirdText());
    m_texts[2]->setVisible(m_logic.thirdTextVisible());
    m_bar->setValue(m_logic.barPosition());
    m_bar->setVisible(m_logic.barVisible());
    m_ok->setText(m_logic.buttonCaption());
}

void TfrmUpdateSystem::beat()
{
    // A beat still queued when the step has ended moves nothing, because advance() then returns
    // false.
    if (m_logic.advance())
        m_bar->setValue(m_logic.barPosition());
}

void TfrmUpdateSystem::btnOKClick()
{
    // The work sits in a destructor so that it also happens when the server call raises. Texts and
    // bar are brought up to date first, then the dialog is accepted if the run went through; after
    // a failure it stays open for another try.
    struct Show {
        TfrmUpdateSystem* self;
        ~Show()
        {
            self->refresh();
            if (self->m_logic.closeRequested())
                self->accept();
        }
    } show{this};
    m_logic.btnOKClick();
}

} // namespace ledra::admin
