// zKillboard names each killmail by its id and hash only; the killmail itself comes from ESI.
// The gank watch and the fittings read these references out of zKillboard's lists.
#pragma once

#include <cstdint>
#include <string>

namespace brelvix::domain {

struct ZkbKillRef {
  int64_t killmail_id = 0;
  // As zKillboard sent it; whether it can go into an ESI path is the fetch's to judge.
  std::string hash;

  friend bool operator==(const ZkbKillRef&, const ZkbKillRef&) = default;
};

}  // namespace brelvix::domain
