#pragma once

#include "forms/base/TfrmDialogParent.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace ledra::desktop {

// The version window ("版本信息").
class Tfrmabout : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit Tfrmabout(client::TdmClient& dm, QWidget* parent = nullptr);
    QLabel* ProductName = nullptr;
};

// The welcome window ("欢迎使用青橙泓商版"): the first steps of setting up an
// account set; "启动后不显示" ticked when closing stops it showing after log-in.
class TfrmWelcome : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmWelcome(client::TdmClient& dm, QWidget* parent = nullptr);
    QCheckBox* cbxShow = nullptr;
    QPushButton* gbExit = nullptr;
    // The lines of the guide, top to bottom.
    static QStringList guideLines();

private:
    void gbExitClick();
    QString m_programFolder;
};

void ShowAbout(client::TdmClient& dm, QWidget* parent);
void ShowWelcome(client::TdmClient& dm, QWidget* parent);

} // namespace ledra::desktop
