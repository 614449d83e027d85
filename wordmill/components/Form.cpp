#include "Form.h"

#include <QPointer>

namespace wordmill {

FormLoading::FormLoading(QObject *form) : fForm(form)
{
    SetComponentLoading(fForm, true);
}

FormLoading::~FormLoading()
{
    if (!fFinished)
        SetComponentLoading(fForm, false);
}

void FormLoading::Finish()
{
    if (fFinished)
        return;
    fFinished = true;
    QPointer<QObject> form = fForm;
    // A Loaded notification may delete other components of the form (or the
    // form itself): every component is guarded before the first one runs, so
    // a deleted one is skipped instead of touched.
    const QList<QObject *> owned = OwnedComponents(fForm);
    QList<QPointer<QObject>> guarded;
    guarded.reserve(owned.size());
    for (QObject *component : owned)
        guarded.append(component);
    SetComponentLoading(fForm, false);
    for (const QPointer<QObject> &component : std::as_const(guarded)) {
        if (!component)
            continue;
        if (auto *hooks = dynamic_cast<ComponentHooks *>(component.data()))
            hooks->Loaded();
    }
    if (form)
        if (FormHooks *hooks = AsForm(form))
            hooks->DoCreate(form);
}

} // namespace wordmill
