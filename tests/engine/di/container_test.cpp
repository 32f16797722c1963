/*
 * Checks which instance a container hands out and what a scope does with its services over a
 * scene's life. A child container falls back on its parent. In the same way the scene's scope
 * finds the call log registered in the persistent scene, so the log outlives the service that
 * writes to it.
 */
#include "engine/di/lifetime_scope.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using ContainerTest = AppTest;

struct INamed {
  virtual ~INamed() = default;
  virtual char Name() const = 0;
};
template <char kName>
struct Named : Object, INamed {
  char Name() const override { return kName; }
};

struct Service : IStartable, ITickable, IDisposable {
  explicit Service(Container& container) : calls(container.Resolve<std::string>()) {}
  void Start() override { *calls += "start "; }
  void Tick() override { *calls += "tick "; }
  void Dispose() override { *calls += "dispose "; }
  std::shared_ptr<std::string> calls;
};

TEST_F(ContainerTest, SinglesAreSharedWithChildrenAndScopedOnesAreNot) {
  Container parent, child(&parent);
  parent.Register<Named<'a'>>().As<INamed>();
  parent.Register<Named<'b'>>(Lifetime::Scoped).As<INamed>();
  child.Register<Named<'c'>>().As<INamed>();

  EXPECT_EQ(child.Resolve<Named<'a'>>(), parent.Resolve<Named<'a'>>());
  EXPECT_NE(child.Resolve<Named<'b'>>(), parent.Resolve<Named<'b'>>());
  // Of several registrations for one type the last answers a single resolution, while ResolveAll
  // gives them all, the parent's before the child's.
  EXPECT_EQ(parent.Resolve<INamed>()->Name(), 'b');
  std::string names;
  for (const auto& named : child.ResolveAll<INamed>()) names += named->Name();
  EXPECT_EQ(names, "abc");
}

TEST_F(ContainerTest, ATransientOneIsBuiltAtEveryResolution) {
  Container container;
  int built = 0;
  container.RegisterFactory<int>([&](Container&) { return std::make_shared<int>(++built); }, Lifetime::Transient);
  EXPECT_EQ(*container.Resolve<int>(), 1);
  EXPECT_EQ(*container.Resolve<int>(), 2);
}

TEST_F(ContainerTest, AMissingRegistrationNamesTheType) {
  EXPECT_THAT([] { Container().Resolve<INamed>(); },
              testing::ThrowsMessage<std::logic_error>(testing::HasSubstr("INamed")));
}

TEST_F(ContainerTest, AScenesServicesStartTickAndAreDisposedWithIt) {
  const auto calls = std::make_shared<std::string>();
  Instantiate(Scenes::Get().Persistent(), [&](Node& parent) -> Node& {
    // Add has already returned when configure is set, so the scope has to call it later than its
    // own creation.
    parent.Add<LifetimeScope>().configure = [&](Container& builder) { builder.RegisterInstance(calls); };
    return parent;
  });
  LoadScene([](Node& root) {
    root.Add<LifetimeScope>().configure = [](Container& builder) { builder.Register<Service>(); };
  });
  EXPECT_TRUE(LifetimeScope::Current().TryResolve<Service>());
  LoadScene([](Node&) {});
  EXPECT_FALSE(LifetimeScope::Current().TryResolve<Service>());
  // The test runs no frames itself, so the one tick falls within the two scene loads.
  EXPECT_EQ(*calls, "start tick dispose ");
}

}  // namespace
}  // namespace Testing
