/*
 * Checks how an asset source creates, shares and releases instances, built from a template
 * function or by key from the catalog. Get makes a request, runs frames so that it can finish, and
 * returns the handle or throws the request's error. Singleton requests share one instance, while a
 * Transient request gets its own.
 */
#include "kit/ui/asset_source.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using Corvane::Ui::AssetScope, Corvane::Ui::AssetSource, Corvane::Ui::TemplateCatalog;

struct View : Component {};

Node& BuildView(Node& parent) { return parent.AddChild("View").Add<View>().GetNode(); }

struct AssetSourceTest : AppTest {
  template <class T>
  Handle<T> Get(AssetSource<T>& source, AssetScope scope = AssetScope::Singleton) {
    const auto task = source.GetInstanceAsync(scope);
    RunFrames();
    return task.Result();
  }
};

TEST_F(AssetSourceTest, TheSharedInstanceLastsUntilItIsGivenBack) {
  auto source = AssetSource<View>::FromTemplate("View", BuildView);
  const Handle<View> shared = Get(source), own = Get(source, AssetScope::Transient);
  EXPECT_EQ(Get(source), shared);
  EXPECT_NE(own, shared);
  // Once the shared instance is given back, the next request builds a new one and the old handle
  // turns false.
  source.DestroyInstance(shared.Get());
  EXPECT_TRUE(Get(source));
  EXPECT_FALSE(shared);
  // Null gives back the current shared instance, so the transient one is the last view left.
  source.DestroyInstance(nullptr);
  RunFrames();
  EXPECT_EQ(Root().FindAll<View>(), std::vector{own});
}

TEST_F(AssetSourceTest, AKeyWinsAndItsInstanceIsReleasedWithItsScene) {
  TemplateCatalog::Get().templates["view"] = BuildView;
  auto source = AssetSource<View>::FromKey("view");
  source.Guid = "ignored";
  EXPECT_TRUE(Get(source));
  EXPECT_EQ(TemplateCatalog::Get().instances.size(), 1u);
  LoadScene([](Node&) {});
  EXPECT_TRUE(TemplateCatalog::Get().instances.empty());
}

TEST_F(AssetSourceTest, AFailedRequestLeavesNothingBehind) {
  AssetSource<View> empty;
  EXPECT_THROW(Get(empty), std::invalid_argument);
  // The builder adds no View, so the request fails after its node was made, and that node must be
  // gone again.
  auto bare = AssetSource<View>::FromTemplate("Bare", [](Node& parent) -> Node& { return parent.AddChild("Bare"); });
  EXPECT_THROW(Get(bare), Corvane::Ui::MissingReference);
  EXPECT_EQ(Root().ChildCount(), 0);
}

}  // namespace
}  // namespace Testing
