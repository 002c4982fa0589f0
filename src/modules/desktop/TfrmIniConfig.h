#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "modules/desktop/IniConfig.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ledra::controls {
class TSupGrids;
}

namespace ledra::desktop {

// The first-use set-up of an account set ("账套初始设置"), three pages:
// the company, the industry and the account code lengths, the settings.
class TfrmIniConfig : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    // mode 0: opened after log-in, 1: from the menu.
    TfrmIniConfig(client::TdmClient& dm, int mode, QWidget* parent = nullptr);

    IniConfig& logic() { return m_logic; }
    int page() const { return m_page; }
    // Whether the automatic opening shows the window (false: set up already).
    bool Prepare();
    void InitForm() override;
    void ShowPage(int page);
    // The values the controls hold.
    IniConfigValues values() const;

    // Leaving a length cell: false (and the message shown) when it is wrong.
    bool checkLengthCell(int col);

    std::array<QLineEdit*, 10> companyEdits{};
    QPushButton* sbtnSave = nullptr;
    QComboBox* lbcTradeAtype = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    controls::TSupGrids* AtypeLen_SpGrid = nullptr;
    QCheckBox* ghbBJF = nullptr;
    QCheckBox* ghbEditCW = nullptr;
    QCheckBox* ghbEditFIX = nullptr;
    QComboBox* lcbCostMode = nullptr;
    QGroupBox* grgTypeList = nullptr;
    std::array<QRadioButton*, 3> typeListEntries{};
    QListWidget* ListBox1 = nullptr;
    QLineEdit* lbeMoneyCode = nullptr;
    QLineEdit* lbeMoneyName = nullptr;
    QComboBox* lbcEnterPriseType = nullptr;
    QComboBox* lbcEnterPrisePro = nullptr;
    QLineEdit* lbeAccountManager = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;

    void btnNextClick();
    void btnBackClick();
    void sbtnSaveClick();
    void tradeChanged(int entry);
    void typeListClicked(int entry);
    void editCWClicked(bool ticked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void load();
    QStringList lengthCells() const;
    // The length cell of the column as the rules read it (greatest total from column 2).
    IniConfig::LengthCheck lengthCheck(int col) const;

    client::TdmClient& m_dm;
    IniConfig m_logic;
    int m_mode = 0;
    int m_page = 1;
    int m_shownTradeEntry = -1;
    bool m_loading = false;
    IniConfigValues m_hidden; // as loaded: the never shown group's values
    std::array<QGroupBox*, 4> m_groups{};
};

// Opens the set-up (mode 0 after log-in: only on an account set never set
// up and not opened); false when nothing was shown.
bool ShowIniConfig(client::TdmClient& dm, int mode, QWidget* parent);

} // namespace ledra::desktop
