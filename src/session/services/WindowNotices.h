#pragma once

#include <QtCore/QString>

#include <functional>

// The notice that open list windows get when a bill changed (the window
// message 4000 of the bill window): each list window subscribes under its
// form name and is told synchronously, on the user-interface thread, with
// the event code and the outcome (1 success, 2 failure).
namespace ledra::forms {

// The event codes the bill window sends, by receiving form.
namespace notice {
inline constexpr char16_t kOrderQuery[] = u"frmVchOrderQuery";
inline constexpr char16_t kDraftQuery[] = u"frmQryDraftDly";
inline constexpr char16_t kBillFinder[] = u"frmQryDlyAnyCond";
inline constexpr char16_t kAuditList[] = u"frmVchAuditProcess";
inline constexpr int kOrderSaved = 1;       // frmVchOrderQuery after a post or save
inline constexpr int kFinderReversed = 2;   // frmQryDlyAnyCond after a red reversal
inline constexpr int kDraftSaved = 3;       // frmQryDraftDly after a post or save
inline constexpr int kDraftDeleted = 4;     // frmQryDraftDly after a delete
inline constexpr int kDraftReversed = 5;    // frmQryDraftDly after a red reversal
inline constexpr int kFinderDeleted = 6;    // frmQryDlyAnyCond after a delete
inline constexpr int kFinderSaved = 7;      // frmQryDlyAnyCond after a post or save
inline constexpr int kAuditReload = 8;      // frmVchAuditProcess after a post
inline constexpr int kAuditPostOutcome = 9; // frmVchAuditProcess: outcome of a posting from the list
inline constexpr int kSucceeded = 1;
inline constexpr int kFailed = 2;
} // namespace notice

class WindowNotices {
public:
    using Handler = std::function<void(int event, int outcome)>;

    // Held by the subscribing window: the subscription ends with it.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept
            : m_id(other.m_id)
        {
            other.m_id = 0;
        }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();
        bool active() const { return m_id != 0; }

    private:
        friend class WindowNotices;
        explicit Subscription(quint64 id)
            : m_id(id)
        {
        }
        quint64 m_id = 0;
    };

    // The window of form name `formName` (compared without regard to case).
    [[nodiscard]] static Subscription subscribe(const QString& formName, Handler handler);
    // Tells every open window of that name, one after the other, before
    // returning; the number of windows told.
    static int notify(QStringView formName, int event, int outcome = notice::kSucceeded);
};

} // namespace ledra::forms
