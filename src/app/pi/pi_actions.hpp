// The PI settings forms: each changes the stored `pi` document and then starts a rescan. A form
// service is pure: it takes the form's pairs and the stored document and gives the new document
// with its note, or the note that refuses the form. A value the form doesn't send, or sends in
// a form that doesn't read, keeps its stored value. Saving runs the service inside one
// read-change-write of the preference and starts the scan only once the write is done.
#pragma once

#include <expected>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"

namespace brelvix::app {

struct PiFormChange {
  nlohmann::json document;
  std::string note;
};
using PiFormService = std::function<std::expected<PiFormChange, std::string>(const FormPairs&, const nlohmann::json&)>;

// systems, min_sec, max_jumps, per_head, per_head_low, per_head_null, visit_days, tax_pct.
std::expected<PiFormChange, std::string> change_pi_settings(const FormPairs& form, const nlohmann::json& stored);
// system and mode ("add", "remove", anything else sets the plan to that one system).
std::expected<PiFormChange, std::string> change_pi_systems(const FormPairs& form, const nlohmann::json& stored);
// rows of ov_name, ov_tax, ov_head: the whole per-system terms.
std::expected<PiFormChange, std::string> change_pi_terms(const FormPairs& form, const nlohmann::json& stored);
// rows of pt_id, pt_tax: the listed planets' own office tax.
std::expected<PiFormChange, std::string> change_pi_planet_tax(const FormPairs& form, const nlohmann::json& stored);

// Runs the service on the stored document, writes the result and starts a rescan; a refusal or
// a failed write is the failure note and starts nothing.
NoteResult save_pi_form(const FormPairs& form, const PiFormService& service);

}  // namespace brelvix::app
