#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/basedata/BaseRules.h"

class QLabel;
class QTreeWidget;

namespace ledra::controls {
class TGBitbtn;
class TGRadioGroup;
} // namespace ledra::controls

// The base-data rules dialog ("基本信息规则设置"): the ten kinds in a tree,
// the rule of the selected kind in a radio group, 保存单据, 帮助 and 退出.
namespace ledra::basedata {

class TFrmBaseConfig : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TFrmBaseConfig(client::TdmClient& dm, QWidget* parent = nullptr);

    BaseRules& rules() { return m_rules; }
    // Reads the rules and shows kind 0.
    void fill();
    void selectKind(int index);
    void save();

    QTreeWidget* tvKinds = nullptr;
    controls::TGRadioGroup* rgMode = nullptr;
    QLabel* lblNote = nullptr;
    controls::TGBitbtn* btnSave = nullptr;
    controls::TGBitbtn* btnHelp = nullptr;
    controls::TGBitbtn* btnExit = nullptr;

private:
    void showMode();
    BaseRules m_rules;
    bool m_showing = false;
};

// The rules dialog, modal (one at a time).
void OpenBaseConfig(client::TdmClient& dm, QWidget* parent = nullptr);

} // namespace ledra::basedata
