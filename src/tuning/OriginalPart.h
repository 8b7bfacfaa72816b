#pragma once
// The stock objects of a category, shown while the part they belong to is selected and
// hidden while another part of the category stands in their place.

#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"

namespace chicane {

class OriginalPart : public Component {
 public:
  std::vector<GameObject*> originalPart;

  static void Fields(auto& f) { f.Field("originalPart", &OriginalPart::originalPart); }

  OriginalPart() { Handle("OnBtnPart", &OriginalPart::OnBtnPart); }

  void OnBtnPart(bool selected) {
    for (GameObject* o : originalPart) {
      if (o) o->SetActive(selected);
    }
  }
};

}  // namespace chicane
