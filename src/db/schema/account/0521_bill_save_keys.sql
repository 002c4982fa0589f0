-- The key the bill window gives each posting of a new bill ("@szTemp2" of
-- the header packet): a posting whose key is already here was made once
-- (its answer may have been lost with the connection) and is refused.
CREATE TABLE sd_lead_savekey (
    SaveKey VARCHAR(60) NOT NULL PRIMARY KEY,
    dcode   BIGINT      NOT NULL
);
