"""Fills the generator's templates and writes files only when they change,
so that the build recompiles nothing after an idle run."""

import os
import string

TEMPLATE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "templates")
_cache = {}


def template(name):
    if name not in _cache:
        with open(os.path.join(TEMPLATE_DIR, name), encoding="utf-8") as f:
            _cache[name] = string.Template(f.read())
    return _cache[name]


def fill(template_name, **values):
    return template(template_name).substitute(values)


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    try:
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)
