-- Sales gift rules: selling gtionqty of product scid between begindate and
-- enddate ("yyyy-mm-dd", both days included) gives ztypeqty of product
-- zdataid with it. Quantities at scale 8.
CREATE TABLE Sale_Gifts (
    giftsid   {{ID}},
    scid      VARCHAR(50) NOT NULL,
    gtionqty  BIGINT      NOT NULL,
    zdataid   VARCHAR(50) NOT NULL,
    ztypeqty  BIGINT      NOT NULL,
    begindate VARCHAR(10) NOT NULL,
    enddate   VARCHAR(10) NOT NULL
);
