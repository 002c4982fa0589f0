#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

// The base-data rules: per base kind whether codes or full names of its
// records may repeat, kept in the account set and read and written through
// "Jb_HQ_Baspz"; the record dialogs' save procedures enforce them. Qt Core
// only.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::basedata {

inline constexpr int kRuleKindCount = 10;

enum RuleMode : int {
    rmNothingRepeats = 0, // 全名和编号都不能相同
    rmCodeMayRepeat = 1,  // 编号可以相同
    rmNameMayRepeat = 2,  // 全名可以相同
};

struct RuleKind {
    const char16_t* name;
    QChar letter;
};
const std::array<RuleKind, kRuleKindCount>& ruleKinds();
QStringList ruleModeTexts();

class BaseRules {
public:
    explicit BaseRules(forms::FrameworkServices& services)
        : m_services(services)
    {
    }

    // Reads the modes of all ten kinds (all 0 first; a refused read leaves
    // them at 0); the return code.
    int read();
    // Writes the ten modes in order; false after the first failing write
    // (the kinds before it stay written). The messages are the caller's.
    bool save();

    int mode(int index) const { return index >= 0 && index < kRuleKindCount ? m_modes[std::size_t(index)] : 0; }
    // The shown kind's mode; a mode the kind does not allow is refused.
    bool setMode(int mode);
    int shownKind() const { return m_shown; }
    // The kind whose name the text is; false (nothing changes) for none.
    bool showKind(const QString& name);
    void showKind(int index) { m_shown = index; }
    // 会计科目 codes may never repeat.
    static bool allows(int index, int mode);
    static bool showsPartnerNote(int index) { return index == 1; }

private:
    forms::FrameworkServices& m_services;
    std::array<int, kRuleKindCount> m_modes{};
    int m_shown = 0;
};

} // namespace ledra::basedata
