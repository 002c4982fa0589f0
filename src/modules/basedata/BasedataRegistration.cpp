// The entry routines of the base-data area.
#include "session/AreaContext.h"
#include "session/dispatch/EntryRegistry.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/GoodsPickers.h"
#include "forms/base/core/Conditions.h"
#include "modules/basedata/KindSwitch.h"
#include "modules/basedata/TBaseRecordDialog.h"
#include "modules/basedata/TFrmBaseConfig.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/basedata/TfrmGroup.h"
#include "modules/basedata/TfrmBaseList.h"
#include "modules/basedata/TfrmGetCustomPrice.h"
#include "modules/basedata/TfrmGetPUserCode.h"
#include "modules/basedata/TfrmSelectFeeItem.h"

#include <QtWidgets/QApplication>

namespace ledra::client {

// Registers, by name, the entries through which the base-data pickers, list windows and small
// choice dialogs are opened with QVariant arguments and answers. An entry unpacks a positional
// argument list, runs the matching basedata function and packs what it gives back into a plain
// value, a map or a list. QVariantList::value yields an invalid QVariant past the end, so
// arguments left out read as 0, false or empty text. Entries that work on the data module fetch it
// on each call, and with none present they open nothing and answer null, false or -1.
void registerBasedata(EntryRegistry& registry)
{
    basedata::registerRecordDialogs();
    basedata::installBasePicker();
    // SelectBase(kind, search type, search text, options, warehouse id,
    // assistant 1, assistant 2, account kind) and SelectBaseByLetter(letter,
    // search type, search text, options, assistant 1, warehouse id): null
    // when nothing was picked, else the records (maps).
    auto answer = [](bool picked, const basedata::TBaseArray& records) -> QVariant {
        // A cancelled pick becomes an invalid QVariant, while a confirmed pick without records
        // becomes an empty list. Callers that care about the difference have to test validity, not
        // the length of the list.
        if (!picked)
            return {};
        QVariantList list;
        for (const basedata::TBaseRecord& r : records)
            list.append(basedata::recordToMap(r));
        return list;
    };
    // Takes the first character of the argument, so "PX" counts as 'P'. The fallback covers a
    // missing or empty argument, on which at(0) would be out of range.
    auto charOf = [](const QVariant& v, QChar fallback) {
        const QString text = v.toString();
        return text.isEmpty() ? fallback : text.at(0);
    };
    // The two helpers are captured by value because the entry runs after registerBasedata has
    // returned, when references to its locals would dangle.
    registry.add(QStringLiteral("SelectBase"), [answer, charOf](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return {};
        basedata::PickRequest r;
        // A missing kind becomes 0 here. The assignment replaces the default sbtPType of
        // PickRequest, so callers have to pass the kind explicitly.
        r.kind = args.value(0).toInt();
        r.searchType = charOf(args.value(1), u'~');
        r.searchText = args.value(2).toString();
        // The options travel as the integer value of the flag set; 0 or a missing argument means
        // no option is on.
        r.options = TBaseSelectOptions::fromInt(args.value(3).toInt());
        r.kTypeId = args.value(4).toString();
        r.assistant1 = args.value(5).toString();
        r.assistant2 = args.value(6).toString();
        r.subjectType = args.value(7).toInt();
        basedata::TBaseArray records;
        const bool picked = basedata::SelectBase(*dm, r, records, QApplication::activeWindow());
        return answer(picked, records);
    });
    registry.add(QStringLiteral("SelectBaseByLetter"), [answer, charOf](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return {};
        basedata::TBaseArray records;
        // The argument order differs from the order of the call: options come fourth in the list
        // but are passed after the two texts. The search type falls back to '0' and not to '~' as
        // in SelectBase, because letter callers use the digit codes that recodeSearchType
        // translates, '0' being the code for '~'.
        const bool picked = basedata::SelectBaseByLetter(*dm, charOf(args.value(0), u'P'), charOf(args.value(1), u'0'),
                                                         args.value(2).toString(), args.value(4).toString(), args.value(5).toString(),
                                                         TBaseSelectOptions::fromInt(args.value(3).toInt()), records,
                                                         QApplication::activeWindow());
        return answer(picked, records);
    });
    // OpenBaseList(kind[, caption]): the list window of the kind, titled by
    // the caption when one is given.
    registry.add(QStringLiteral("OpenBaseList"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return false;
        // Only whether a window came back is answered; the pointer itself is not handed to the
        // caller.
        return basedata::OpenBaseList(*dm, args.value(0).toInt(), args.value(1).toString()) != nullptr;
    });
    // OpenBaseConfig(): the base-data rules dialog.
    registry.add(QStringLiteral("OpenBaseConfig"), [](const QVariantList&) -> QVariant {
        // The answer is null whether or not the dialog was shown, so a caller learns nothing from
        // it.
        if (TdmClient* dm = areaDataModule())
            basedata::OpenBaseConfig(*dm, QApplication::activeWindow());
        return {};
    });
    // ShowBaseInfoAdd(kind, parent id) -> true when saved; ShowBaseInfoView(kind, id).
    registry.add(QStringLiteral("ShowBaseInfoAdd"), [](const QVariantList& args) -> QVariant {
        // No data module is fetched for the two record-dialog entries, as the functions take just
        // the kind and an id.
        return basedata::ShowBaseInfoAdd(args.value(0).toInt(), args.value(1).toString());
    });
    registry.add(QStringLiteral("ShowBaseInfoView"), [](const QVariantList& args) -> QVariant {
        basedata::ShowBaseInfoView(args.value(0).toInt(), args.value(1).toString());
        return {};
    });
    // The pickers of a bill row on one product. SelectGoodsUnit(product) ->
    // {unit, index, rate}; SelectPresetPrice(product, bill type, mode,
    // partner) -> the price; SelectBatchPrice(product, store, mode) ->
    // {price, row, batch, expiry}; null when nothing was chosen.
    // ShowHistoryPrice(bill type, product, partner).
    registry.add(QStringLiteral("SelectGoodsUnit"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        forms::TConditions c;
        // The condition set carries data both ways. btCustom01 holds the product on the way in and
        // is read as the unit afterwards, so code that needs the product after the call must take
        // it from args.
        c.set(btCustom01, args.value(0).toString());
        // The test of dm has to stay first: the short circuit is what keeps *dm from being
        // evaluated on a null pointer.
        if (!dm || !basedata::SelectGoodsUnit(*dm, c, QApplication::activeWindow()))
            return {};
        // The index leaves as an integer but the rate as text, so a caller that calculates with
        // the rate has to convert it.
        return QVariantMap{{QStringLiteral("unit"), c.text(btCustom01)},
                           {QStringLiteral("index"), c.integer(btCustom02)},
                           {QStringLiteral("rate"), c.text(btCustom03)}};
    });
    registry.add(QStringLiteral("SelectPresetPrice"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        double price = 0;
        const QString mode = args.value(2).toString();
        if (!dm
            || !basedata::SelectPresetPrice(*dm, price, args.value(0).toString(), args.value(1).toInt(),
                                            mode.isEmpty() ? QChar(u'P') : mode.at(0), args.value(3).toString(),
                                            QApplication::activeWindow()))
            return {};
        return price;
    });
    registry.add(QStringLiteral("SelectBatchPrice"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        forms::TConditions c;
        // Product and store go in under their own keys and the answers are read from other ones,
        // so unlike SelectGoodsUnit the inputs are not reused as outputs.
        c.set(btPtype, args.value(0).toString());
        c.set(btKtype, args.value(1).toString());
        const QString mode = args.value(2).toString();
        // An empty or missing mode means 'S' here, whereas SelectPresetPrice falls back to 'P'.
        if (!dm || !basedata::SelectBatchPrice(*dm, c, mode.isEmpty() ? QChar(u'S') : mode.at(0), QApplication::activeWindow()))
            return {};
        return QVariantMap{{QStringLiteral("price"), c.text(btPrice)},
                           {QStringLiteral("row"), c.integer(btCustom01)},
                           {QStringLiteral("batch"), c.text(btBlockNo)},
                           {QStringLiteral("expiry"), c.text(btProDate)}};
    });
    registry.add(QStringLiteral("ShowHistoryPrice"), [](const QVariantList& args) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            basedata::ShowHistoryPrice(*dm, args.value(0).toInt(), args.value(1).toString(), args.value(2).toString(),
                                       QApplication::activeWindow());
        return {};
    });
    // SelectWarehouseGroup(skip allowed, group-set letter) -> the group id, null after 取消.
    registry.add(QStringLiteral("SelectWarehouseGroup"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return {};
        QString id;
        const QString set = args.value(1).toString();
        // An empty set letter means 'G'. After a confirmed choice the answer is a valid QVariant
        // holding a string, even if that string is empty, which keeps it apart from the invalid
        // one given for a cancel.
        if (!basedata::SelectWarehouseGroup(*dm, id, args.value(0).toBool(), set.isEmpty() ? QChar(u'G') : set.at(0),
                                            QApplication::activeWindow()))
            return {};
        return id;
    });
    // SelectFeeItem(fee bill type) -> {code, name, taxable (0/1), id}, null after 取消.
    registry.add(QStringLiteral("SelectFeeItem"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        forms::TConditions c;
        // The fee bill type is the sole input; the chosen item is read back from btCustom01 to
        // btCustom04 of the same condition set.
        c.set(btVchType, args.value(0).toInt());
        if (!dm || !basedata::SelectFeeItem(*dm, c, QApplication::activeWindow()))
            return {};
        return QVariantMap{{QStringLiteral("code"), c.text(btCustom01)},
                           {QStringLiteral("name"), c.text(btCustom02)},
                           {QStringLiteral("taxable"), c.integer(btCustom03)},
                           {QStringLiteral("id"), c.value(btCustom04)}};
    });
    // The price tracking and product code set windows of the menu.
    registry.add(QStringLiteral("OpenGetCustomPrice"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            basedata::OpenGetCustomPrice(*dm);
        return {};
    });
    registry.add(QStringLiteral("OpenGetPUserCode"), [](const QVariantList&) -> QVariant {
        if (TdmClient* dm = areaDataModule())
            basedata::OpenGetPUserCode(*dm);
        return {};
    });
    // SelectOneOf(title, text numbers..., default) and SelectOneOfStrings(title, [texts], default).
    registry.add(QStringLiteral("SelectOneOf"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        // -1 is also what the dialog functions return for a cancel, so callers need one test for
        // "no answer". 0 is different: it means the dialog was accepted with no radio chosen.
        if (!dm)
            return -1;
        QList<int> numbers;
        // The text numbers arrive as one list in the second argument, and the default is the
        // third, a position counted from 1. An argument that is not a list gives an empty list and
        // so a dialog without radios.
        for (const QVariant& v : args.value(1).toList())
            numbers.append(v.toInt());
        return basedata::SelectOneOf(*dm, args.value(0).toString(), numbers, args.value(2).toInt(), QApplication::activeWindow());
    });
    registry.add(QStringLiteral("SelectOneOfStrings"), [](const QVariantList& args) -> QVariant {
        TdmClient* dm = areaDataModule();
        if (!dm)
            return -1;
        // toStringList also accepts a single string and turns it into a list of one, so a lone
        // text shows one radio.
        return basedata::SelectOneOfStrings(*dm, args.value(0).toString(), args.value(1).toStringList(), args.value(2).toInt(),
                                            QApplication::activeWindow());
    });
}

} // namespace ledra::client
