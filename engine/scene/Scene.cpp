/*
 * Owns the objects, templates, routines and tweens of a scene and drives them frame by frame.
 * Activation, attachment and cloning lead to ComponentBecameActive or ComponentBecameInactive,
 * whose per-component flags keep Awake to one run and pair OnEnable with OnDisable. components_ is
 * the flat list that Frame walks; a destroyed component leaves a null slot there so that indices
 * hold. Destroy only queues its target, and FlushDestroys does the work late in the frame.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}

Scene::Scene(SceneOptions options)
    : random_(options.seed),
      mainThread_(std::make_shared<MainThreadQueue>()),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      tweens_(std::make_unique<TweenManager>(*this)) {
  previousCurrent_ = g_current;
  g_current = this;
}

Scene::~Scene() {
  tearingDown_ = true;
  Scene* saved = g_current;
  g_current = this;  // components' OnDestroy may use the static facades
  tweens_->KillAll(false);
  routines_->StopAll();
  // The roots are copied out first because DestroyNow erases entries from objects_.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent()) roots.push_back(o.get());
  for (GameObject* r : roots) DestroyNow(*r);
  objects_.clear();
  templates_.clear();
  // A second sweep, since OnDestroy hooks may have started routines or tweens after the first one.
  routines_->StopAll();
  tweens_->KillAll(false);
  // Systems are destroyed last to first, so one can still rely on those ahead of it in
  // systemOrder_.
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
    for (auto s = systems_.begin(); s != systems_.end(); ++s)
      if (s->second.get() == *it) {
        systems_.erase(s);
        break;
      }
  }
  systemOrder_.clear();
  // If this scene was current, the one it replaced becomes current again; otherwise the current
  // scene stays as it was.
  g_current = saved == this ? previousCurrent_ : saved;
}

Scene* Scene::Current() { return g_current; }
void Scene::MakeCurrent() { g_current = this; }

// ----------------------------------------------------------------- objects

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = go.get();
  // A child of a template is a template too and is kept in templates_, out of reach of Find.
  bool templ = parent && parent->gameObject().isTemplate();
  raw->isTemplate_ = templ;
  (templ ? templates_ : objects_).push_back(std::move(go));
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
  }
  return raw;
}

GameObject* Scene::CreateTemplate(std::string name) {
  auto go = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = go.get();
  raw->isTemplate_ = true;
  templates_.push_back(std::move(go));
  return raw;
}

GameObject* Scene::FindTemplate(std::string_view name) const {
  // Only root templates match, so a template's child with the same name is not returned.
  for (auto& t : templates_)
    if (!t->transform().parent() && t->name() == name && !t->destroyPending_) return t.get();
  return nullptr;
}

GameObject* Scene::Instantiate(std::string_view templateName, Transform* parent) {
  GameObject* t = FindTemplate(templateName);
  if (!t) {
    Log::Error("No template named '" + std::string(templateName) + "'");
    return nullptr;
  }
  return Instantiate(*t, parent);
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
  // Hooks are held back until the whole copy stands, so that Awake can already find the copy's
  // other components and children.
  ++lifecycleSuspended_;
  GameObject* copy = CloneTree(original, parent);
  --lifecycleSuspended_;
  // A copy under an inactive parent gets no hooks yet; they run when its ancestors become active.
  if (copy->activeInHierarchy()) PropagateActive(*copy, true);
  return copy;
}

GameObject* Scene::CloneTree(const GameObject& original, Transform* parent) {
  GameObject* copy = CreateGameObject(original.name(), parent);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  // Local values are copied, so the copy sits relative to its new parent as the original does to
  // its own.
  Transform& t = copy->transform_;
  t.localPosition_ = original.transform_.localPosition_;
  t.localRotation_ = original.transform_.localRotation_;
  t.localScale_ = original.transform_.localScale_;
  for (auto& c : original.components_) {
    if (c->destroyPending_) continue;
    std::unique_ptr<Component> clone = c->Clone();
    if (!clone) {
      Log::Error("A component of '" + original.name() + "' cannot be cloned; the copy lacks it");
      continue;
    }
    copy->AttachComponent(std::move(clone));
  }
  for (Transform* child : original.transform_.children_)
    CloneTree(child->gameObject(), &t);
  return copy;
}

void Scene::Destroy(GameObject* object) {
  // The flag also keeps an object from entering the queue twice.
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  componentDestroyQueue_.push_back(component);
}

GameObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->name() == name) return o.get();
  return nullptr;
}

// --------------------------------------------------------------- lifecycle

void Scene::RegisterComponent(Component* c) { components_.push_back(c); }

void Scene::RunLifecycleOnAttach(Component& c) {
  if (lifecycleSuspended_ > 0) return;
  if (c.gameObject().activeInHierarchy()) ComponentBecameActive(c);
}

void Scene::ComponentBecameActive(Component& c) {
  if (c.destroyPending_) return;
  // Awake does not depend on enabled_, so a disabled component on an active object still gets it.
  // The flag is set before the call so that a hook that toggles activity cannot cause a second
  // Awake.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Tested after Awake, which may itself have disabled the component, deactivated its object or
  // asked for its destruction.
  if (c.enabled_ && !c.enableNotified_ && !c.destroyPending_ && c.gameObject().activeInHierarchy()) {
    c.enableNotified_ = true;
    c.OnEnable();
    // Enabling, disabling and enabling again before the next RunStarts queues the component twice;
    // the started_ test there still gives a single Start.
    if (!c.started_) pendingStart_.push_back(&c);
  }
}

void Scene::ComponentBecameInactive(Component& c) {
  if (c.enableNotified_) {
    c.enableNotified_ = false;
    c.OnDisable();
  }
}

void Scene::PropagateActive(GameObject& root, bool nowActive) {
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component& c = *root.components_[i];
    if (nowActive) {
      ComponentBecameActive(c);
    } else {
      ComponentBecameInactive(c);
      routines_->StopAllOwnedBy(&c);
    }
  }
  for (size_t i = 0; i < root.transform_.children_.size(); ++i) {
    GameObject& child = root.transform_.children_[i]->gameObject();
    // A child that is switched off itself was inactive before and stays so, together with
    // everything below it.
    if (child.activeSelf_) PropagateActive(child, nowActive);
  }
}

void Scene::RunStarts() {
  // The size is read on each turn, so components queued by a Start hook get their own Start in the
  // same call.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // A disabled component can be dropped from the queue here, because its next OnEnable queues it
    // again.
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

// ------------------------------------------------------------------ frame

void Scene::Frame(float unscaledDeltaTime) {
  MakeCurrent();
  time_.Advance(unscaledDeltaTime);
  mainThread_->Drain();
  input_.Dispatch();
  RunStarts();
  // The count is fixed up front, so components added by an Update are not visited in this walk. A
  // slot is null where a component was destroyed.
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
  routines_->ResumeDue();
  tweens_->Update(time_.unscaledDeltaTime);
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnPhysics(time_.deltaTime);
  // Runs once the walks above are over and before OnRender, so objects destroyed in this frame are
  // gone by then.
  FlushDestroys();
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnRender();
}

bool Scene::SystemsMoving() const {
  for (const SceneSystem* s : systemOrder_)
    if (s->IsMoving()) return true;
  return false;
}

void Scene::SendApplicationPause(bool paused) {
  MakeCurrent();
  // Unlike Update, this also reaches components whose Start has not run yet.
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::SendApplicationFocus(bool focused) {
  MakeCurrent();
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
}

// ---------------------------------------------------------------- destroy

void Scene::FlushDestroys() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;  // the usual frame
  // Destroying may queue more destroys (OnDestroy of one object destroying another).
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Swapping empties the queue first, so hooks can queue more components without disturbing this
    // walk; the outer loop picks those up.
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      if (c->gameObject().destroyPending_) continue;  // goes with its object
      DestroyComponentNow(*c);
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    // An object whose ancestor is also queued goes with the ancestor.
    for (GameObject* o : objs) {
      bool ancestorQueued = false;
      for (Transform* p = o->transform().parent(); p; p = p->parent())
        if (p->gameObject().destroyPending_) ancestorQueued = true;
      if (!ancestorQueued) DestroyNow(*o);
    }
  }
  // Up to 64 null slots are tolerated; with 65 they are all removed. Doing it here keeps the
  // indices steady during the walks in Frame.
  if (std::count(components_.begin(), components_.end(), nullptr) > 64)
    std::erase(components_, nullptr);
}

void Scene::DestroyComponentNow(Component& c) {
  // Set first, so that a Destroy call for this component from the hooks below is ignored.
  c.destroyPending_ = true;
  ComponentBecameInactive(c);
  if (c.awoken_) c.OnDestroy();
  // Comes after the hooks so that routines they started end as well.
  routines_->StopAllOwnedBy(&c);
  std::replace(components_.begin(), components_.end(), &c, static_cast<Component*>(nullptr));
  std::erase(pendingStart_, &c);
  auto& list = c.gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // Taken out of the list before it is freed, so the destructor runs when the list no longer
    // holds the component.
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
  }
}

void Scene::DestroyNow(GameObject& root) {
  // Collect the subtree first; hooks run before anything is freed.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (Transform* c : o->transform_.children_) stack.push_back(&c->gameObject());
  }
  // The whole subtree is marked before any hook runs, so a hook that calls Destroy on one of these
  // objects queues nothing.
  for (GameObject* o : subtree) o->destroyPending_ = true;
  for (GameObject* o : subtree) {
    // Indexed because a hook may attach a component to this object, and the same walk then handles
    // it.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      c.destroyPending_ = true;
      ComponentBecameInactive(c);
      if (c.awoken_) c.OnDestroy();
      routines_->StopAllOwnedBy(&c);
    }
  }
  // A separate pass after all the hooks, so that it also covers components they attached to
  // objects already visited.
  for (GameObject* o : subtree)
    for (auto& c : o->components_) {
      std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
      std::erase(pendingStart_, c.get());
    }
  // Otherwise a surviving parent would keep a pointer to a freed transform among its children.
  root.transform_.DetachFromParent();
  auto owned = [&](const std::unique_ptr<GameObject>& p) {
    return std::find(subtree.begin(), subtree.end(), p.get()) != subtree.end();
  };
  // Free children before parents so no destructor sees a freed parent.
  std::vector<std::unique_ptr<GameObject>> doomed;
  // Ownership moves to doomed and the emptied slots are erased before anything is freed, so
  // destructors run when both lists are already complete.
  for (auto* list : {&objects_, &templates_}) {
    for (auto& p : *list)
      if (p && owned(p)) doomed.push_back(std::move(p));
    std::erase(*list, nullptr);
  }
  std::reverse(doomed.begin(), doomed.end());
  doomed.clear();
}

}  // namespace engine
