#pragma once

#include "modelinventory.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The rows of the Models sheet's list of the server's models.
class InstalledModelRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the model manager")

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        DetailsRole,      /**< size, family, parameters, quantization and marks, as one line */
        CapabilitiesRole, /**< the capability marks (capabilityMarks), a list of texts */
        ChangedRole,      /**< when the model last changed, in words */
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(QList<InstalledModel> models);
    // What model `name` can do, from wherever it was learned: the list's entries tell it on
    // newer servers, the model's own description on all.
    void setCapabilities(const QString &name, const QStringList &capabilities);
    const QList<InstalledModel> &models() const { return _models; }

private:
    QList<InstalledModel> _models;
};

// The rows of the models loaded in the server's memory.
class LoadedModelRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the model manager")

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        DetailsRole, /**< memory, share on the GPU, until when, as one line */
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(QList<LoadedModel> models);
    const QList<LoadedModel> &models() const { return _models; }

private:
    QList<LoadedModel> _models;
};
