// A list with one live cell for each item, made from a template. It does not recycle.
// The kit offers this to games; this game lists the developer menu's entries with it.
#pragma once

#include "prelude.h"

namespace Corvane::Ui {

template <class T>
class ListViewCell : public Component {
 public:
  using ModelType = T;

  int Index = 0;

  void SetModel(int index, T model) {
    Index = index;
    Model = std::move(model);
    ModelUpdated();
    InitialModelUpdate = false;
  }

 protected:
  virtual void ModelUpdated() {}

  T Model{};
  bool InitialModelUpdate = true;
};

template <class Cell>
class SimpleListView {
 public:
  using Items = std::vector<typename Cell::ModelType>;

  Handle<Node> Content;
  Template cellTemplate;
  std::vector<Handle<Cell>> Cells;

  // Destroys whatever is under Content, cell or not.
  void Clear() {
    Content->DestroyChildren();
    Cells.clear();
  }
  void SetItems(Items items) {
    Clear();
    RefreshItems(std::move(items));
  }
  // Cells that are missing are made; those left over keep their models.
  void RefreshItems(Items items) {
    items_ = std::move(items);
    RefreshItems();
  }
  void RefreshItems() {
    for (std::size_t index = 0; index < items_.size(); ++index) {
      if (index == Cells.size()) Cells.emplace_back(Instantiate<Cell>(*Content, cellTemplate));
      Cells[index]->SetModel(index, items_[index]);
    }
  }

 private:
  Items items_;
};

}  // namespace Corvane::Ui
