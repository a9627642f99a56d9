#!/usr/bin/env python3
"""Validates a winget manifest written in YAML against a JSON schema: the YAML is
read as data (every scalar as YAML 1.1 reads it, as winget's own tools would
see a number or a date) and checked as JSON. Prints the first errors; exit
code 0 when valid, 1 when not, 2 when the file cannot be read as YAML."""
import json
import sys

import jsonschema
import yaml


def main():
    manifest_path, schema_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    try:
        with open(manifest_path, encoding="utf-8") as f:
            manifest = yaml.safe_load(f)
    except yaml.YAMLError as e:
        print(f"{manifest_path}: no YAML: {e}")
        return 2
    # The JSON that the YAML stands for: a value JSON has no form for fails here.
    manifest = json.loads(json.dumps(manifest))
    validator = jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())
    errors = sorted(validator.iter_errors(manifest), key=lambda e: list(e.path))
    for e in errors[:10]:
        print(f"{manifest_path}: {'/'.join(str(p) for p in e.path) or '(root)'}: {e.message}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
