#pragma once
// One variant of a bonus part. The garage car holds every bonus variant as an object of its
// own, shown or hidden in place; the race car makes a copy of a template at a mount point.
// Content sets whichever the car's mode uses: {"object": "path"} or {"template": "Name"}.

#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/TemplateRef.h"

namespace chicane {

struct BonusPart {
  GameObject* object = nullptr;  // garage mode: the variant inside the car
  TemplateRef templateRef;       // race mode: what a copy is made of
};

inline void ReadField(FieldReader& r, BonusPart& part) {
  r.ReadMember("object", [&] { ReadField(r, part.object); });
  r.ReadMember("template", [&] { r.Read(part.templateRef); });
}

}  // namespace chicane
