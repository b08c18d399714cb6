/*
 * Exercises a scene through its public calls: creating, parenting, copying, looking up, messaging
 * and destroying objects. Each test builds its own services and scene, sets objects up, usually
 * calls begin, and then reads the tree or the probes' journal. Destruction is checked in two
 * steps, since objects are marked at once but removed only when a frame ends.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Services.h"

namespace {
using namespace engine;
using enginetest::Probe;

// Holds a reference into its own hierarchy, to check that copies re-point it.
struct Holder : ComponentOf<Holder> {
    static constexpr const char* TypeName = "Holder";
    SceneObject* target = nullptr;
    // Replaces the source tree's pointer with its counterpart in the copy. Without this a copied
    // holder would keep pointing into the prefab.
    void remap(const CloneMap& map) override { target = map.map(target); }
};

TEST(SceneTest, HooksRunInCreationOrderAndStartOnlyWhenActive) {
    Services services;
    Scene scene(services);
    std::vector<std::string> journal;
    auto& a = scene.CreateObject("a").AddComponent<Probe>();
    auto& b = scene.CreateObject("b").AddComponent<Probe>();
    a.label = "a";
    b.label = "b";
    a.journal = b.journal = &journal;
    b.object().SetActive(false);
    scene.begin();
    // All create hooks come before the first start, and the inactive object is created but not
    // started.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "b.create", "a.start"}));
    b.object().SetActive(true);
    scene.frame(0.01f);
    EXPECT_EQ(journal.back(), "b.start");
}

TEST(SceneTest, SetParentKeepsWorldPlacement) {
    Services services;
    Scene scene(services);
    SceneObject& parent = scene.CreateObject("parent");
    parent.localPosition = {10.0f, 0.0f, 0.0f};
    parent.localScale = glm::vec3(2.0f);
    SceneObject& child = scene.CreateObject("child");
    child.localPosition = {4.0f, 2.0f, 0.0f};
    child.SetParent(&parent, true);
    EXPECT_NEAR(child.position().x, 4.0f, 1e-5f);
    // The world x of 4 is 6 short of the parent's 10, and the parent's scale of 2 halves that to
    // -3.
    EXPECT_NEAR(child.localPosition.x, -3.0f, 1e-5f);
    // The child's local scale must have become 0.5 to cancel the parent's 2.
    EXPECT_NEAR(child.lossyScale().x, 1.0f, 1e-5f);
    // Without keeping the place the local fields stay as they are, so the local x of -3 becomes
    // the world x.
    child.SetParent(nullptr, false);
    EXPECT_NEAR(child.position().x, -3.0f, 1e-5f);
}

TEST(SceneTest, InstantiateCopiesTheTreeAndRepointsInnerReferences) {
    Services services;
    Scene scene(services);
    SceneObject& prefab = scene.CreateTemplate("Block");
    SceneObject& inner = scene.CreateObject("Inner", &prefab);
    auto& holder = prefab.AddComponent<Holder>();
    holder.target = &inner;
    scene.begin();

    SceneObject& copy = scene.Instantiate(prefab);
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_FALSE(copy.isTemplate());
    // An object created under a template counts as one too, while the copy of the tree does not.
    EXPECT_TRUE(inner.isTemplate());
    EXPECT_EQ(copy.RequireComponent<Holder>().target, &copy.GetChild(0));
    EXPECT_EQ(scene.Find("Block"), &copy) << "templates are not found, copies are";
}

// Lookups by class are kept per object: every change to its components must show in the next one.
TEST(SceneTest, GetComponentFollowsTheComponentsAsTheyChange) {
    Services services;
    Scene scene(services);
    SceneObject& prefab = scene.CreateTemplate("Block");
    auto& probe = prefab.AddComponent<Probe>();
    // Asking for a class that is not there yet makes the object remember a miss, which the later
    // add has to clear.
    EXPECT_EQ(prefab.GetComponent<Holder>(), nullptr);
    EXPECT_EQ(prefab.GetComponent<Component>(), &probe) << "the first that is one, by its base";
    auto& holder = prefab.AddComponent<Holder>();
    EXPECT_EQ(prefab.GetComponent<Holder>(), &holder) << "a missing class asked again after an add";
    scene.begin();

    SceneObject& copy = scene.Instantiate(prefab);
    EXPECT_EQ(copy.GetComponent<Holder>(), &copy.RequireComponent<Holder>());
    EXPECT_NE(copy.GetComponent<Holder>(), &holder) << "a copy answers with its own";
    Probe* copyProbe = copy.GetComponent<Probe>();
    ASSERT_NE(copyProbe, nullptr);
    scene.Destroy(*copyProbe);
    EXPECT_EQ(copy.GetComponent<Probe>(), copyProbe) << "still there until the frame ends";
    scene.frame(0.01f);
    EXPECT_EQ(copy.GetComponent<Probe>(), nullptr);
    // With the probe swept, the base class lookup must move on to the holder, now the first
    // component left.
    EXPECT_EQ(copy.GetComponent<Component>(), copy.GetComponent<Holder>());
}

TEST(SceneTest, DestroyRemovesAtTheEndOfTheFrame) {
    Services services;
    Scene scene(services);
    SceneObject& parent = scene.CreateObject("parent");
    scene.CreateObject("child", &parent);
    scene.begin();
    // Valid only until the frame sweeps the tree, so it is read before scene.frame and not after.
    SceneObject* child = &parent.GetChild(0);
    scene.Destroy(parent);
    EXPECT_TRUE(child->isDestroyed()) << "marked with its parent, swept when the frame ends";
    EXPECT_EQ(scene.objects().size(), 2u);
    scene.frame(0.01f);
    EXPECT_EQ(scene.Find("parent"), nullptr);
    EXPECT_TRUE(scene.objects().empty());
}

// Objects that join a parent already marked for destruction, by creation or by a move, go with it
// instead of outliving it with a dangling parent.
TEST(SceneTest, LateChildrenOfADestroyedParentGoWithIt) {
    Services services;
    Scene scene(services);
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& mover = scene.CreateObject("mover");
    scene.CreateObject("keeper");
    scene.begin();
    scene.Destroy(parent);
    scene.CreateObject("born", &parent);
    // Placed under the mover before it moves, so the mark has to travel down the moved subtree as
    // well.
    scene.CreateObject("grandchild", &mover);
    mover.SetParent(&parent);
    scene.frame(0.01f);
    ASSERT_EQ(scene.objects().size(), 1u) << "only the object outside the destroyed tree is left";
    EXPECT_EQ(scene.objects().front()->name, "keeper");
}

TEST(SceneTest, ChildLookupOutOfRangeIsAFault) {
    Services services;
    Scene scene(services);
    SceneObject& o = scene.CreateObject("o");
    EXPECT_THROW(o.GetChild(0), Fault);
    // An object as its own parent would make a walk up the chain endless.
    EXPECT_THROW(o.SetParent(&o), Fault);
}

TEST(SceneTest, SendMessageReachesEveryComponentWithTheName) {
    Services services;
    Scene scene(services);
    std::vector<std::string> journal;
    SceneObject& o = scene.CreateObject("o");
    auto& a = o.AddComponent<Probe>();
    auto& b = o.AddComponent<Probe>();
    // Has no operation called Note, so the message must pass over it without a fault.
    o.AddComponent<Holder>();
    a.label = "a";
    b.label = "b";
    a.journal = b.journal = &journal;
    scene.begin();
    // Drops the create and start entries, leaving only what the message causes.
    journal.clear();
    o.SendMessage("Note", std::string("hi"));
    EXPECT_EQ(journal, (std::vector<std::string>{"a.hi", "b.hi"}));
}

}  // namespace
