#pragma once

#include "controls/edits/FormBound.h"
#include "controls/edits/model/LabelRules.h"

#include "common/misc/BasicTypes.h"

#include <QtWidgets/QLabel>

#include <functional>

// A read-only caption of a name and a value ("往来单位 : 甲"), or the value
// alone while LabelVisible is off. The base form fills it by its base kind.
namespace ledra::controls {

class TLabelLabel : public QLabel, public FormBound {
    Q_OBJECT
public:
    explicit TLabelLabel(QWidget* parent = nullptr);

    QString CaptionName() const { return m_name; }
    void SetCaptionName(const QString& name);
    QString CaptionValue() const { return m_value; }
    // Also fires OnAfterChange, once the caption shows the new value.
    void SetCaptionValue(const QString& value);
    QString CaptionDevide() const { return m_devide; }
    void SetCaptionDevide(const QString& devide);
    bool LabelVisible() const { return m_labelVisible; }
    void SetLabelVisible(bool visible);

    QString Typeid() const { return m_typeid; }
    void SetTypeid(const QString& id) { m_typeid = id.left(255); }
    TBaseSelectOptions SelectOptions;
    bool ParamIsID = true;
    std::function<void(QObject* sender)> OnAfterChange;

private:
    void recompute();

    QString m_name;
    QString m_value;
    QString m_devide = QString::fromUtf16(kDefaultCaptionDevide);
    bool m_labelVisible = true;
    QString m_typeid;
};

} // namespace ledra::controls
