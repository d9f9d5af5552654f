#include "tagdialogs/base/guidehint.h"

#include "foundation/options.h"

#include <QEvent>
#include <QWidget>

namespace {

// Swallows tooltip requests while the option is off (read at each request,
// so that the option acts at once).
class GuideHintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && !LumoOption.GuideHint)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ApplyGuideHint(QWidget* form)
{
    if (!form)
        return;
    static const QString name = QStringLiteral("GuideHintFilter");
    QObject* filter = form->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (!dynamic_cast<GuideHintFilter*>(filter)) {
        filter = new GuideHintFilter(form);
        filter->setObjectName(name);
    }
    // Installing a filter again does not install it twice.
    form->installEventFilter(filter);
    for (QWidget* w : form->findChildren<QWidget*>())
        w->installEventFilter(filter);
}
