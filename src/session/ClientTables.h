#pragma once

#include "session/messages/Messages.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <array>

// The client's process-wide tables: the text library, the base-kind
// attributes, the standard buttons, the fixed user-interface texts, the bill
// type names, the function table, the option flags and the key accounts.
// The data module fills them when an account set is chosen and at log-in;
// between those they are read-only. Qt Core only.
namespace ledra::client {

struct TldFunction {
    qint32 FucNo = 0;
    QString Caption;
    bool Allowed = false;
};

struct TldButtonType {
    QString Name;
    QString Caption;
    qint32 ImageIndex = 0; // picture of the shared button list, -1 none
    QString Letter;        // accelerator letter
    QString Shortcut;      // as shown: "ctrl+n", "F1"
};

struct TldBasicTypeAttr {
    QString Name;
    QString Caption;   // caption of the kind in condition texts
    QString ParamName; // stored-procedure parameter that carries a value of the kind
    qint32 Tag = 0;
    QVariant Value;
};

inline constexpr int kFirstLibString = 1000;
inline constexpr int kLastLibString = 4000;
inline constexpr int kBasicTypeCount = 149;  // kinds 0..148
inline constexpr int kButtonTypeCount = 138; // entries 0..137
inline constexpr int kUITextCount = 500;     // entries 1..500
inline constexpr int kBillStyleCount = 3000; // bill types 1..3000
inline constexpr int kSysOptionCount = 200;  // options 1..200
// Function numbers the function table grows to at most; rows naming a
// number beyond are not kept.
inline constexpr int kMaxFunctionNumber = 1'000'000;

// The key names of the account set's key accounts, in load order.
const QStringList& keySubjectNames();

class ClientTables : public forms::MessageTexts {
public:
    // The default base-kind attributes (InitBasicTypeAttrs); all else empty.
    ClientTables();

    // Text library: entry n holds text number n (1000..4000); 0 and numbers
    // outside the range read as empty.
    QString libString(int number) const override;
    void setLibString(int number, const QString& text);
    void clearLibStrings();

    const TldBasicTypeAttr& basicTypeAttr(int kind) const; // an empty entry outside 0..148
    void setBasicTypeAttr(int kind, const QString& caption, const QString& paramName);
    void InitBasicTypeAttrs();

    const TldButtonType& buttonType(int entry) const; // an empty entry outside 0..137
    QString buttonCaption(int buttonKind) const override;
    QString buttonLetter(int buttonKind) const override;
    // Entries 1..137 from the text library (136 and 137 fixed).
    void FillButtonTypes();

    QString uiText(int entry) const; // 1..500
    // Entries from the text library; 176..182 and 186 empty.
    void FillUITexts();

    QString billStyleName(int billType) const; // 1..3000
    void setBillStyleName(int billType, const QString& name);

    // The operator's function table, indexed by function number.
    int functionListLength() const { return int(m_functions.size()); }
    TldFunction function(int number) const; // a zero entry outside the list
    void resetFunctionList(int length);
    void setFunction(const TldFunction& f);

    bool sysOption(int number) const; // false outside 1..200
    void setSysOption(int number, bool on);

    // The id (acid) of a key account by its key name; empty when none.
    QString keySubject(QStringView keyName) const;
    void setKeySubject(QStringView keyName, const QString& accountId);

private:
    std::array<QString, kLastLibString - kFirstLibString + 1> m_libStrings;
    std::array<TldBasicTypeAttr, kBasicTypeCount> m_basicTypes;
    std::array<TldButtonType, kButtonTypeCount> m_buttons;
    std::array<QString, kUITextCount + 1> m_uiTexts;
    std::array<QString, kBillStyleCount + 1> m_billStyles;
    QList<TldFunction> m_functions;
    std::array<bool, kSysOptionCount + 1> m_options{};
    QStringList m_keySubjects;
};

} // namespace ledra::client
