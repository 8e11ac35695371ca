// Security as planetary industry counts it: the game shows a system's security rounded to one
// decimal, and a system just above 0 shows as 0.1, never as 0.0. The customs office's
// high-security charge and the default extraction figures follow the shown value.
#pragma once

namespace brelvix::domain {

enum class PiSecurityClass { High, Low, Null };

// The security as the game shows it: 0.1 strictly between 0 and 0.05, else rounded to one
// decimal with halves away from zero.
double pi_shown_security(double security);

PiSecurityClass pi_security_class(double security);

bool pi_is_high_security(double security);

}  // namespace brelvix::domain
