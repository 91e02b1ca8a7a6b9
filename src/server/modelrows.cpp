/*
 * Serves two flat lists of models to views, one of installed and one of loaded models, with each
 * row's texts built on demand from the stored entries. replace() swaps a whole list inside a model
 * reset, while setCapabilities() alters matching rows in place and signals just those. Texts that
 * depend on the current time are computed at each read, and no signal here announces that they
 * have aged.
 */
#include "modelrows.h"

#include <QDateTime>

int InstalledModelRows::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_models.size());
}

QVariant InstalledModelRows::data(const QModelIndex &index, int role) const {
    // Past this check the row lies within _models, as at() requires; an index out of range or with
    // a parent gets an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InstalledModel &model = _models.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return model.name;
    case DetailsRole:
        return installedModelText(model);
    case CapabilitiesRole:
        return capabilityMarks(model.capabilities);
    case ChangedRole:
        return changedText(model.modifiedAt, QDateTime::currentDateTime());
    default:
        return {};
    }
}

QHash<int, QByteArray> InstalledModelRows::roleNames() const {
    return {{NameRole, "name"},
            {DetailsRole, "details"},
            {CapabilitiesRole, "capabilities"},
            {ChangedRole, "changed"}};
}

void InstalledModelRows::replace(QList<InstalledModel> models) {
    beginResetModel();
    _models = std::move(models);
    endResetModel();
}

void InstalledModelRows::setCapabilities(const QString &name, const QStringList &capabilities) {
    for (qsizetype row = 0; row < _models.size(); ++row) {
        // The loop does not stop at the first match, so duplicates of a name are all updated; a
        // row whose capabilities are already equal emits nothing.
        if (_models.at(row).name != name || _models.at(row).capabilities == capabilities)
            continue;
        _models[row].capabilities = capabilities;
        const QModelIndex changed = index(static_cast<int>(row));
        // The details text carries the marks too, so it goes stale together with the capabilities.
        Q_EMIT dataChanged(changed, changed, {DetailsRole, CapabilitiesRole});
    }
}

int LoadedModelRows::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_models.size());
}

QVariant LoadedModelRows::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LoadedModel &model = _models.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return model.name;
    case DetailsRole:
        return loadedModelText(model, QDateTime::currentDateTime());
    default:
        return {};
    }
}

QHash<int, QByteArray> LoadedModelRows::roleNames() const {
    return {{NameRole, "name"}, {DetailsRole, "details"}};
}

void LoadedModelRows::replace(QList<LoadedModel> models) {
    beginResetModel();
    _models = std::move(models);
    endResetModel();
}
