#include "data/DataSet.h"

// Implementation follows; the model functions are here so the library links meanwhile.
DataSet::~DataSet() = default;
int DataSet::rowCount(const QModelIndex&) const { return 0; }
int DataSet::columnCount(const QModelIndex&) const { return 0; }
QVariant DataSet::data(const QModelIndex&, int) const { return {}; }
QVariant DataSet::headerData(int, Qt::Orientation, int) const { return {}; }
Qt::ItemFlags DataSet::flags(const QModelIndex&) const { return Qt::NoItemFlags; }
bool DataSet::setData(const QModelIndex&, const QVariant&, int) { return false; }
