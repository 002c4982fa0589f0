/*
 * Holds the fixed table of the five item kinds and the messages worded with a kind's own noun.
 * auxItemKind finds an entry by its letter, and the message methods then work on that entry's
 * word.
 */
#include "modules/auxbooks/AuxItemKinds.h"

namespace ledra::auxbooks {

namespace {

// Customers and suppliers read the same table, "ction"; only the if_kh condition keeps them apart.
const AuxItemKind kKinds[] = {
    {u'D', QStringLiteral("部门"), QStringLiteral("department"), QString(), QStringLiteral("0001000000"), QStringLiteral("部门资料"),
     QStringLiteral("您已经选择了部门资料或者它的子类，不能再选择部门资料，请重新选择！")},
    {u'E', QStringLiteral("职员"), QStringLiteral("etion"), QString(), QStringLiteral("1000000000"), QStringLiteral("职员资料"),
     QStringLiteral("您已经选择了职员资料或者它的子类，不能再选择所有职员资料，请重新选择！")},
    {u'C', QStringLiteral("客户"), QStringLiteral("ction"), QStringLiteral("if_kh = 1"), QStringLiteral("0010000000"),
     QStringLiteral("客户资料"), QStringLiteral("您已经选择了客户资料或者它的子类，不能再选择所有客户资料，请重新选择！")},
    {u'S', QStringLiteral("供应商"), QStringLiteral("ction"), QStringLiteral("if_kh = 0"), QStringLiteral("0100000000"),
     QStringLiteral("供应商资料"), QStringLiteral("您已经选择了供应商资料或者它的子类，不能再选择所有供应商资料，请重新选择！")},
    {u'M', QStringLiteral("项目"), QStringLiteral("Mtion"), QString(), QStringLiteral("0000100000"), QString(), QString()},
};

} // namespace

// The two-argument arg fills both places in one pass, so a "%2" inside a name stays as typed.
QString AuxItemKind::duplicateMessage(const QString& name) const
{
    return QStringLiteral("已经有名称为“%1”的%2被选择，请重新选择！").arg(name, word);
}

QString AuxItemKind::ancestorListedMessage(const QString& name) const
{
    return QStringLiteral("您已经选择了名称为“%1”的%2的父类，不能再选择该%2，请重新选择！").arg(name, word);
}

QString AuxItemKind::descendantListedMessage(const QString& name) const
{
    return QStringLiteral("您已经选择了名称为“%1”的%2的子类，不能再选择该%2，请重新选择！").arg(name, word);
}

// The one argument replaces both "%1" marks.
QString AuxItemKind::tooManyMessage() const
{
    return QStringLiteral("您所选择%1过多,请您删除其中一些%1！").arg(word);
}

QString AuxItemKind::emptyListMessage() const
{
    return QStringLiteral("请选择您需要查看的%1！").arg(word);
}

// Lower case is accepted: 'd' finds 'D'. The pointer is into the static table, so callers must not
// delete it.
const AuxItemKind* auxItemKind(QChar letter)
{
    for (const AuxItemKind& k : kKinds)
        if (k.letter == letter.toUpper())
            return &k;
    return nullptr;
}

} // namespace ledra::auxbooks
