#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryWindow.h"
#include "modules/inventory/ProductionTemplates.h"

class QLineEdit;
class QGroupBox;

namespace ledra::controls {
class TSupGrids;
}

namespace ledra::inventory {

// The production templates ("生产模板"): every assembly and split template,
// added, changed and deleted.
class TfrmProductAssemble : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmProductAssemble(client::TdmClient& dm, QWidget* parent = nullptr);

    void btnAddClick();
    void btnModifyClick();
    bool btnDelClick();

    // The editor as the commands open it (the test's seam): kind, id, number, name, remark -> true when closed by 退出.
    std::function<bool(int kind, int id, const QString& number, const QString& name, const QString& remark)> editTemplate;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override { btnModifyClick(); }

private:
    client::TdmClient& m_dm;
    int m_kind = 1;
};

// The template editor ("组装模板" / "拆分模板"): the produced product, its
// components with their quantities (and split ratios), saved or saved as new.
class TfrmProductAssembleDetail : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmProductAssembleDetail(client::TdmClient& dm, int kind, int id, const QString& number, const QString& name, const QString& remark,
                              QWidget* parent = nullptr);

    // The template as the editor holds it.
    ProductionTemplate Template() const;
    // The produced product and a component set as the pickers would.
    void SetProduct(const QString& goodsId, const QString& name);
    void SetComponent(int row, const QString& goodsId, const QString& name, const QString& qty, const QString& rate = {});
    // "保存单据" / "另存为": the checks, then the save; true when saved.
    bool btnSaveClick(bool asNew = false);
    void btnAddClick();
    void btnDelClick();
    int TemplateId() const { return m_template.id; }

    controls::TSupGrids* GrdMain = nullptr;
    QLineEdit *edtTempUserCode = nullptr, *edtTempName = nullptr, *edtGoodsName = nullptr, *edtMem = nullptr;
    QPushButton* btnSaveAs = nullptr;

private:
    void loadRows();

    client::TdmClient& m_dm;
    ProductionTemplate m_template;
};

void OpenProductAssemble(client::TdmClient& dm);
bool EditProductAssemble(client::TdmClient& dm, int kind, int id, const QString& number, const QString& name, const QString& remark);

} // namespace ledra::inventory
