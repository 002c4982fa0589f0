-- What the program knows of this account set's own schema.
-- "ScriptsFingerprint": the digest of the schema scripts the set was made
-- from or last brought up to; a program carrying other scripts brings the
-- set up to its own when it first opens it (db/engine/SchemaCatchUp.h).
CREATE TABLE sys_schema (
    Name  VARCHAR(40)  NOT NULL PRIMARY KEY,
    Value VARCHAR(200) NOT NULL DEFAULT ''
);
