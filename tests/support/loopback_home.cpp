/*
 * Points the environment variables of ten outside services at one fake's address and rereads the
 * configuration after setting them and again after restoring them.
 */
#include "support/loopback_home.hpp"

#include <string>

#include "core/build_settings.hpp"
#include "core/config.hpp"

namespace brelvix::testing {

LoopbackHome::LoopbackHome() {
  using core::Service;
  const std::string base = fake.base_url();
  env_.push_back(std::make_unique<ScopedEnv>("EVE_CONTACT", "pilot@example.com"));
  for (Service service : {Service::Esi, Service::Sso, Service::StaticData, Service::Images, Service::Fuzzwork,
                          Service::ZkbApi, Service::ZkbSite, Service::ZkbFeed, Service::EveScout, Service::Wiki}) {
    env_.push_back(std::make_unique<ScopedEnv>(std::string(core::service_env_name(service)).c_str(), base.c_str()));
  }
  core::config_reload();
}

LoopbackHome::~LoopbackHome() {
  // Done here because env_ would otherwise be destroyed after this body, too late for the reload.
  env_.clear();
  core::config_reload();
}

}  // namespace brelvix::testing
