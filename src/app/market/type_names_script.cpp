/*
 * Fills a page-script template with the box's selector and the datalist's id.
 */
#include "app/market/type_names_script.hpp"

#include <fmt/format.h>

namespace brelvix::app {

std::string type_names_script(std::string_view input_selector, std::string_view list_id) {
  // This is a format string: doubled braces come out as single ones in the script, and the two
  // bare pairs take the arguments, which land unescaped inside JavaScript string literals. In the
  // script, the test of pending against request drops an answer that arrives after a newer key
  // press, so old names don't replace newer ones.
  return fmt::format(R"(<script>
(function () {{
  var input = document.querySelector("{}");
  var list = document.getElementById("{}");
  if (!input || !list) return;
  var timer = null;
  var pending = null;
  input.addEventListener("input", function () {{
    clearTimeout(timer);
    if (pending) pending.abort();
    pending = null;
    var text = input.value.trim();
    if (text.length < 2) {{
      list.replaceChildren();
      return;
    }}
    timer = setTimeout(function () {{
      var request = new AbortController();
      pending = request;
      fetch("/market/types?q=" + encodeURIComponent(text), {{ signal: request.signal }})
        .then(function (answer) {{ return answer.json(); }})
        .then(function (reply) {{
          if (pending !== request) return;
          list.replaceChildren.apply(list, (reply.types || []).map(function (type) {{
            var option = document.createElement("option");
            option.value = type.name;
            return option;
          }}));
        }})
        .catch(function () {{}});
    }}, 300);
  }});
}})();
        </script>)",
                     input_selector, list_id);
}

}  // namespace brelvix::app
