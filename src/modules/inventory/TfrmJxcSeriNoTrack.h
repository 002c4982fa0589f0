#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

class QCheckBox;

namespace ledra::inventory {

// Whose serials a tracking follows: the book stock's (every posted bill)
// or the warehouse stock's (the warehouse bills).
enum class SerialStock { Book, Warehouse };

// Serial-number tracking of book stock: 'C' "账面库存序列号跟踪" lists the
// posted bills that moved the serials asked, a blank "账面库存序列号服务"
// the same within a date range with the service records of each serial.
// Of warehouse stock (`TfrmQryPTypeSerialNumber`) the letters are the
// other way round: a blank the tracking, 'C' the service.
class TfrmJxcSeriNoTrack : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmJxcSeriNoTrack(client::TdmClient& dm, QChar mode, SerialStock stock = SerialStock::Book, QWidget* parent = nullptr);

    bool AskConditions();
    // "调单": the current row's bill, read-only.
    void btnLoadBillClick();
    // "维修记录" (service; also the double click): the current serial's service records.
    void btnModifyRecordClick();
    bool Service() const { return m_service; }
    // The check box: rows of red-reversed bills hidden.
    void SetRedHidden(bool hidden);

    QCheckBox* chkFilter = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    SerialStock m_stock;
    bool m_service = false;
};

// The warehouse stock's serial tracking (' ' "仓库库存序列号跟踪", 'C'
// "仓库库存序列号服务").
class TfrmQryPTypeSerialNumber : public TfrmJxcSeriNoTrack {
    Q_OBJECT
public:
    TfrmQryPTypeSerialNumber(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr)
        : TfrmJxcSeriNoTrack(dm, mode, SerialStock::Warehouse, parent)
    {
    }
};

forms::QueryDescription serialTrackDescription(client::TdmClient& dm, QChar mode, SerialStock stock = SerialStock::Book);
// The condition set of a mode: serial, goods, partner, store, employee and
// the check box (tracking) or the date range (service).
forms::TCondition serialTrackConditions(bool service, SerialStock stock = SerialStock::Book);
void OpenJxcSeriNoTrack(client::TdmClient& dm, QChar mode);
// ShowSerialTrack(letter): the warehouse stock's tracking after its conditions.
void ShowSerialTrack(client::TdmClient& dm, QChar mode);

} // namespace ledra::inventory
